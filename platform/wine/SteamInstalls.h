#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/wine/WinePrefixes.h"

// Steam's installations under a home folder: its roots, their libraries, the Proton prefixes
// in them, and the Proton that each prefix is run with.
namespace platform {

class SteamInstalls {
public:
    // Looks at the roots ~/.local/share/Steam, ~/.steam/steam, ~/.steam/root and the
    // Flatpak's, each once however many links lead to it, with their libraries and tools.
    explicit SteamInstalls(const std::string& home);

    // Every steamapps/compatdata/<id>/pfx of every library, in the order of the roots and
    // their libraries, the ids sorted by name.
    [[nodiscard]] std::vector<WinePrefix> Prefixes() const;

    // A folder <library>/steamapps/compatdata/<id>/pfx described as Steam's prefix, with the
    // root whose library it is (else the first root); nothing for another folder.
    [[nodiscard]] std::optional<WinePrefix> Describe(const std::string& pfx) const;

    // The Proton that the root runs the id with: the tool its config.vdf maps the id to (or
    // all titles to), else the newest Proton of any library. Empty when there is none.
    [[nodiscard]] std::string ProtonFor(const std::string& root, const std::string& id) const;

    // Of every library's steamapps/common/Proton*, the highest version (a numbered one
    // before Experimental and Hotfix). Empty when there is none.
    [[nodiscard]] const std::string& NewestProton() const { return newestProton_; }

    [[nodiscard]] const std::string& FirstRoot() const;

private:
    struct Root {
        std::string folder;
        std::vector<std::string> libraries;  // the root first
        std::map<std::string, std::string> toolOf;  // config.vdf's CompatToolMapping: an id, its tool's name
    };
    [[nodiscard]] std::string FindNewestProton() const;
    [[nodiscard]] std::string ValveProton(const std::string& toolName) const;
    [[nodiscard]] WinePrefix Place(const Root& root, const std::string& compatData,
                                        const std::string& id) const;

    std::vector<Root> roots_;
    std::map<std::string, std::string> tools_;  // a compatibility tool's name, its folder
    std::string newestProton_;
};

}  // namespace platform
