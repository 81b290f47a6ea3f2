#include "core/Startup.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "core/SystemPlaces.h"
#include "core/UserInterface.h"
#include "platform/InstanceLock.h"
#include "platform/Registry.h"
#include "platform/TopLevelWindows.h"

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

std::string GameNotInstalledText()
{
    const auto folder = platform::ReadLocalMachineString(GameRegistryKey, GameFolderValue);
    if (folder.unreadable)
        return messages::WithReason(messages::RegistryUnreadable, ErrorReason(*folder.unreadable));
    return messages::GameNotInstalled;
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

bool EntryChecksPass(UserInterface& ui, platform::InstanceLock& lock)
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
    if (state == platform::InstanceLock::State::TakenByAnother) {
        // The other copy may have no window yet; this one ends either way.
        static_cast<void>(platform::BringTopLevelWindowToFront(MainWindowTitle));
        return false;
    }
    return !platform::BringTopLevelWindowToFront(MainWindowTitle);
}
