#include "core/Startup.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "core/SystemPlaces.h"
#include "core/UserInterface.h"
#include "platform/InstanceLock.h"
#include "platform/Registry.h"
#include "platform/TopLevelWindows.h"
#include "platform/WinePrefix.h"

std::optional<std::string> InstalledGameDir()
{
    const auto folder = platform::ReadLocalMachineString(GameRegistryKey, GameFolderValue);
    if (!folder.keyExists || folder.state != platform::RegistryString::State::Found || folder.value.empty())
        return std::nullopt;
    const std::string native = platform::NativePathFromWindowsPath(folder.value);
    if (native.empty())
        return std::nullopt;
    return WithSlash(native);
}

namespace {

std::string PrefixKindName(platform::PrefixLauncher kind)
{
    switch (kind) {
    case platform::PrefixLauncher::None: return messages::PrefixKindDotWine;
    case platform::PrefixLauncher::Lutris: return "Lutris";
    case platform::PrefixLauncher::Bottles: return "Bottles";
    case platform::PrefixLauncher::PlayOnLinux: return "PlayOnLinux";
    case platform::PrefixLauncher::Steam: return messages::PrefixKindSteam;
    case platform::PrefixLauncher::Heroic: return "Heroic";
    }
    return {};
}

// Where the registry read looked for the game's prefix; nothing on Windows, which has none.
std::string PrefixSearchText(const platform::PrefixSearch& search)
{
    if (!search.variablePrefix.empty())
        return messages::VariablePrefixLookedIn(search.variablePrefix) + "\n" +
               messages::PrefixesRead(search.prefixesRead) + "\n" + messages::VariableLeftOutSearchesMore;
    if (search.kinds.empty())
        return {};
    std::string kinds;
    for (const platform::PrefixLauncher kind : search.kinds)
        kinds += (kinds.empty() ? "" : messages::PrefixKindsSeparator) + PrefixKindName(kind);
    return messages::PrefixPlacesLookedIn(kinds) + "\n" + messages::PrefixesRead(search.prefixesRead) + "\n" +
           messages::VariableChoosesPrefix;
}

}  // namespace

std::string GameNotInstalledText()
{
    const auto folder = platform::ReadLocalMachineString(GameRegistryKey, GameFolderValue);
    if (folder.unreadable)
        return messages::WithReason(messages::RegistryUnreadable, ErrorReason(*folder.unreadable));
    const std::string search = PrefixSearchText(platform::LastPrefixSearch());
    return search.empty() ? std::string(messages::GameNotInstalled) : messages::GameNotInstalled + ("\n" + search);
}

GamePlace WhereTheGameIs()
{
    const auto folder = InstalledGameDir();
    if (!folder)
        return {false, GameNotInstalledText()};
    // The registry read above has chosen the prefix.
    const std::string prefix = WinePrefixInUse();
    return {true, (prefix.empty() ? "" : messages::WinePrefixIs(prefix) + "\n") + messages::GameFolderIs(*folder)};
}

bool EntryChecksPass(UserInterface& ui, platform::InstanceLock& lock, bool forALauncher)
{
    if (!InstalledGameDir()) {
        ui.ShowError(GameNotInstalledText());
        return false;
    }
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui.ShowError(messages::QuitGameFirst);
        return false;
    }
    // Two copies started at the same instant have no window yet for each other to find;
    // the lock tells them apart. Where no lock can be had, the window is all there is.
    const auto state = lock.Take();
    // The other copy may have no window yet; this one ends either way.
    const bool otherWindowFound = platform::BringTopLevelWindowToFront(MainWindowTitle);
    if (state != platform::InstanceLock::State::TakenByAnother && !otherWindowFound)
        return true;
    if (forALauncher)
        ui.ShowError(messages::AnotherCopyRuns);
    return false;
}
