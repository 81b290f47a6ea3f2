/*
 * Writes a small Wine prefix by hand: a system.reg that names the game's folder as a Windows path,
 * the folder itself under drive_c, and the c: link through which the returned path reaches it. The
 * registry text and the folder are built from the same folderName, so they agree.
 */
#include "support/GamePrefix.h"

#include <cstdio>
#include <filesystem>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A registry string as Wine writes it: backslashes and quotes escaped, every character
// outside ASCII as "\x" and its UTF-16 code units in hex.
std::string WineRegistryString(const std::string& utf8)
{
    std::string escaped;
    auto unit = [&](unsigned value) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\x%04x", value);
        escaped += hex;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            if (byte == '\\' || byte == '"')
                escaped += '\\';
            escaped += static_cast<char>(byte);
            ++i;
            continue;
        }
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        // The mask keeps the lead byte's payload: for E8 A1 A8 the length is 3 and the mask 0x0F,
        // so 8 grows to 0x221 and then 0x8868, written as \x8868.
        unsigned code = byte & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (code >= 0x10000) {
            // Above 0xFFFF a character takes two UTF-16 units: U+1F600 becomes \xd83d\xde00.
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return escaped;
}

}  // namespace

GamePrefix MakeGamePrefix(const std::string& prefix, const std::string& folderName)
{
    WriteFile(prefix + "/system.reg",
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
              "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n#time=1da0000000000000\n"
              "\"FilePathToHDD\"=\"" +
                  WineRegistryString("C:\\Games\\" + folderName) + "\"\n");
    fs::create_directories(FsPath(prefix + "/drive_c/Games/" + folderName));
    fs::create_directories(FsPath(prefix + "/dosdevices"));
    // The target is relative to dosdevices, so the link holds wherever the prefix lies.
    fs::create_directory_symlink("../drive_c", FsPath(prefix + "/dosdevices/c:"));
    return {prefix, prefix + "/dosdevices/c:/Games/" + folderName + "/"};
}
