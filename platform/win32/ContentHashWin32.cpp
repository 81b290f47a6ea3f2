/*
 * Computes a SHA-256 digest through the Windows bcrypt library. The constructor opens a hash on a
 * provider shared by the whole process, Add feeds it bytes over as many calls as needed, and
 * Finish ends it and returns 64 lowercase hex digits. After Finish the hash takes no more data.
 */
#include "platform/ContentHash.h"

#include <windows.h>

#include <bcrypt.h>

namespace platform {
namespace {

BCRYPT_ALG_HANDLE Algorithm()
{
    // Opened by the first caller, even when threads race for it, and kept open until the process
    // ends.
    static const BCRYPT_ALG_HANDLE algorithm = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        ::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        return opened;
    }();
    return algorithm;
}

}  // namespace

struct Sha256::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
    ~State()
    {
        if (hash)
            ::BCryptDestroyHash(hash);
    }
};

Sha256::Sha256() : state_(std::make_unique<State>())
{
    ::BCryptCreateHash(Algorithm(), &state_->hash, nullptr, 0, nullptr, 0, 0);
}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes)
{
    // BCryptHashData takes at most 4 GB at a time.
    constexpr std::size_t Piece = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        const std::string_view piece = bytes.substr(at, Piece);
        ::BCryptHashData(state_->hash, reinterpret_cast<PUCHAR>(const_cast<char*>(piece.data())),
                         static_cast<ULONG>(piece.size()), 0);
    }
}

std::string Sha256::Finish()
{
    UCHAR digest[32] = {};
    ::BCryptFinishHash(state_->hash, digest, sizeof digest, 0);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const UCHAR byte : digest) {
        // High half first: the byte 0xA5 becomes "a5".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

}  // namespace platform
