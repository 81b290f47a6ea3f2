#include "core/Startup.h"

#include "core/Messages.h"
#include "core/Places.h"
#include "core/UserInterface.h"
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

bool EntryChecksPass(UserInterface& ui)
{
    if (!InstalledGameDir()) {
        ui.ShowError(messages::GameNotInstalled);
        return false;
    }
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui.ShowError(messages::QuitGameFirst);
        return false;
    }
    if (platform::BringTopLevelWindowToFront(MainWindowTitle))
        return false;
    return true;
}
