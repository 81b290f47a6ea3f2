/*
 * Computes a SHA-256 over bytes handed in piece by piece, through a GLib checksum that State owns.
 */
#include "platform/ContentHash.h"

#include <glib.h>

namespace platform {

struct Sha256::State {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    ~State() { g_checksum_free(checksum); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes)
{
    g_checksum_update(state_->checksum, reinterpret_cast<const guchar*>(bytes.data()),
                      static_cast<gssize>(bytes.size()));
}

// Gives 64 lowercase hex digits; reading them closes the checksum for further bytes.
std::string Sha256::Finish()
{
    return g_checksum_get_string(state_->checksum);
}

}  // namespace platform
