/*
 * Checks SHA-256 against published hashes, then that hashing in pieces or from a file agrees with
 * hashing the same bytes at once. The later tests use Sha256Of as their reference, so they mean
 * something only while the first one passes.
 */
#include "platform/ContentHash.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

using platform::ErrorCode;

// The test vectors of FIPS 180-2.
TEST(Sha256, GivesTheStandardsHashes)
{
    EXPECT_EQ(platform::Sha256Of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(platform::Sha256Of("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: with the padding byte and the eight-byte length this no longer fits one 64-byte
    // block.
    EXPECT_EQ(platform::Sha256Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(platform::Sha256Of(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, PiecesAddUpToTheWhole)
{
    const std::string bytes = Pattern(300000, 4);
    platform::Sha256 pieces;
    // 65537 is one more than a multiple of 64, so the pieces after the first start inside a block.
    for (std::size_t at = 0; at < bytes.size(); at += 65537)
        pieces.Add(std::string_view(bytes).substr(at, 65537));
    EXPECT_EQ(pieces.Finish(), platform::Sha256Of(bytes));
}

TEST(Sha256OfFile, HashesTheFilesBytes)
{
    TempFolder folder;
    const std::string bytes = Pattern(2 << 20, 9);
    WriteFile(folder / "save.dat", bytes);
    const auto hash = platform::Sha256OfFile(folder / "save.dat", 4 << 20);
    ASSERT_TRUE(hash);
    EXPECT_EQ(*hash, platform::Sha256Of(bytes));
}

TEST(Sha256OfFile, RefusesWhatIsNoFileOrTooLarge)
{
    TempFolder folder;
    WriteFile(folder / "save.dat", "12345");
    // Five bytes against a limit of four.
    const auto tooLarge = platform::Sha256OfFile(folder / "save.dat", 4);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().code, ErrorCode::TooLarge);
    const auto missing = platform::Sha256OfFile(folder / "none.dat", 4);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    EXPECT_FALSE(platform::Sha256OfFile(folder.Path(), 4));
}
