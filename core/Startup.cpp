#include "core/Startup.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/Registry.h"
#include "platform/TopLevelWindows.h"

platform::PrefixChoice FindGamePrefix(const std::string& settingsFile)
{
    return platform::ChooseWinePrefix(GameRegistryKey, settingsFile.empty() ? "" : RememberedWinePrefix(settingsFile));
}

std::string RememberedWinePrefix(const std::string& settingsFile)
{
    SettingsFile settings;
    settings.Open(settingsFile);
    return settings.Read().Text(OwnSection, WinePrefixKey).text;
}

platform::Result<void> RememberWinePrefix(const std::string& settingsFile, const std::string& folder)
{
    const auto bytes = platform::Cp932FromUtf8(folder);
    if (!bytes)
        return platform::FoundError(platform::Action::Write, settingsFile, platform::ErrorCode::BadFormat);
    if (auto made = platform::CreateFolders(platform::FolderOf(settingsFile)); !made)
        return made.error();
    SettingsFile settings;
    settings.Open(settingsFile);
    return settings.WriteStrings({{OwnSection, WinePrefixKey, *bytes}});
}

bool PrefixHoldsTheGame(const std::string& folder)
{
    return InstalledGameDir({platform::DescribePrefix(folder), {}}).has_value();
}

std::optional<std::string> InstalledGameDir(const platform::PrefixChoice& prefix)
{
    const auto folder = platform::ReadLocalMachineString(prefix.prefix, GameRegistryKey, GameFolderValue);
    if (!folder || !folder->keyExists || folder->state != platform::RegistryString::State::Found ||
        folder->value.empty())
        return std::nullopt;
    const auto native = platform::NativePathFromWindowsPath(prefix.prefix, folder->value);
    if (!native)
        return std::nullopt;
    return WithSlash(*native);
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
        return messages::VariablePrefixLookedIn(search.variable, search.variablePrefix) + "\n" +
               messages::PrefixesRead(search.prefixesRead) + "\n" +
               (search.variable == "WINEPREFIX" ? messages::VariableLeftOutSearchesMore : messages::SteamChoosesPrefix);
    if (search.kinds.empty())
        return {};
    const std::string remembered =
        search.rememberedWithoutKey.empty() ? "" : messages::RememberedPrefixLacksGame(search.rememberedWithoutKey) + "\n";
    std::string kinds;
    for (const platform::PrefixLauncher kind : search.kinds)
        kinds += (kinds.empty() ? "" : messages::PrefixKindsSeparator) + PrefixKindName(kind);
    return remembered + messages::PrefixPlacesLookedIn(kinds) + "\n" + messages::PrefixesRead(search.prefixesRead) +
           "\n" + messages::VariableChoosesPrefix;
}

}  // namespace

std::string GameNotInstalledText(const platform::PrefixChoice& prefix)
{
    const auto folder = platform::ReadLocalMachineString(prefix.prefix, GameRegistryKey, GameFolderValue);
    if (!folder)
        return messages::WithReason(messages::RegistryUnreadable, ErrorReason(folder.error()));
    const std::string search = PrefixSearchText(prefix.search);
    return search.empty() ? std::string(messages::GameNotInstalled) : messages::GameNotInstalled + ("\n" + search);
}

GamePlace WhereTheGameIs(const std::string& settingsFile)
{
    const platform::PrefixChoice prefix = FindGamePrefix(settingsFile);
    const auto folder = InstalledGameDir(prefix);
    if (!folder)
        return {false, GameNotInstalledText(prefix)};
    const std::string& prefixFolder = prefix.prefix.folder;
    return {true, (prefixFolder.empty() ? "" : messages::WinePrefixIs(prefixFolder) + "\n") +
                      messages::GameFolderIs(*folder)};
}

namespace {

// The prefix that the user chose in the box that says the game is not installed, remembered;
// false when they chose none, or it could not be remembered (they have been told why).
bool ChoosePrefix(UserInterface& ui, const platform::PrefixChoice& prefix, const std::string& settingsFile)
{
    const auto chosen = ui.OfferWinePrefixChoice(GameNotInstalledText(prefix) + "\n\n" + messages::ChoosePrefixOffer);
    if (!chosen)
        return false;
    if (!PrefixHoldsTheGame(*chosen)) {
        ui.ShowError(GameNotInstalledText({platform::DescribePrefix(*chosen), {}}));
        return false;
    }
    if (const auto remembered = RememberWinePrefix(settingsFile, *chosen); !remembered) {
        const bool unnamable = remembered.error().code == platform::ErrorCode::BadFormat;
        ui.ShowError(messages::WithReason(messages::PrefixNotRemembered,
                                          unnamable ? messages::NameNotInCp932 : ErrorReason(remembered.error())));
        return false;
    }
    return true;
}

}  // namespace

EntryCheck CheckEntry(UserInterface& ui, platform::InstanceLock& lock, const EntryStart& start)
{
    const platform::PrefixChoice prefix = FindGamePrefix(start.settingsFile);
    if (!InstalledGameDir(prefix)) {
        // $WINEPREFIX would win over any choice, and a launcher chose the prefix itself.
        const bool offer = platform::GameRunsInAWinePrefix() && prefix.search.variablePrefix.empty() &&
                           !start.forALauncher && !start.settingsFile.empty();
        if (!offer) {
            ui.ShowError(GameNotInstalledText(prefix));
            return EntryCheck::GameNotInstalled;
        }
        if (!ChoosePrefix(ui, prefix, start.settingsFile))
            return EntryCheck::GameNotInstalled;
    }
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui.ShowError(messages::QuitGameFirst);
        return EntryCheck::GameRunning;
    }
    // Two copies started at the same instant have no window yet for each other to find;
    // the lock tells them apart. Where no lock can be had, the window is all there is.
    const auto state = lock.Take();
    // The copy that holds the lock is called and brings its window back itself. One that does
    // not answer (of an older version, or still starting) is looked for by its window's title,
    // and so is a copy whose lock this one cannot see. The other copy may have no window yet;
    // this one ends either way.
    const bool called = state == platform::InstanceLock::State::TakenByAnother &&
                        !lock.CallAddress().empty() && ui.CallRunningCopy(lock.CallAddress());
    const bool otherWindowFound = called || platform::BringTopLevelWindowToFront(MainWindowTitle);
    if (state != platform::InstanceLock::State::TakenByAnother && !otherWindowFound)
        return EntryCheck::Passed;
    if (start.forALauncher)
        ui.ShowError(messages::AnotherCopyRuns);
    return EntryCheck::AnotherCopyRuns;
}
