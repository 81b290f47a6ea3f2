#include <ctime>
#include <optional>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Files.h"
#include "support/GameInstall.h"
#include "support/TempFolder.h"

namespace game_install {
namespace {

// The game is a 32-bit program: its key lives in the registry's 32-bit view.
constexpr const wchar_t* GameKey = L"Software\\vardo quil";

// The user's short time format before the test, to put back.
std::optional<std::wstring> savedShortTime;

std::wstring UserShortTime()
{
    wchar_t buffer[128] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, buffer, 128);
    return buffer;
}

}  // namespace

Installation Install(const std::string& root)
{
    // The folder as the registry names it: a Windows path, no separator at its end.
    const std::string gameDir = root + "\\Games\\Vardo Quil 表";
    EXPECT_TRUE(platform::CreateFolders(gameDir)) << gameDir;
    const std::wstring value = FsPath(gameDir).wstring();

    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, GameKey, 0, nullptr, 0,
                                     KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    EXPECT_EQ(status, ERROR_SUCCESS) << "cannot create HKLM\\Software\\vardo quil";
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, L"FilePathToHDD", 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        EXPECT_EQ(status, ERROR_SUCCESS) << "cannot write FilePathToHDD";
        RegCloseKey(key);
    }

    // Windows takes the time zone from its own settings, not from TZ (Wine takes it from
    // the TZ it was started with: scripts/test-windows starts it with TZ=UTC).
    TIME_ZONE_INFORMATION zone;
    const DWORD zoneState = GetTimeZoneInformation(&zone);
    const LONG bias = zone.Bias + (zoneState == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    EXPECT_EQ(bias, 0) << "the core tests need a system time zone of UTC (under Wine: TZ=UTC)";

    savedShortTime = UserShortTime();
    EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, L"HH:mm"));
    return {gameDir + "\\", {{"TZ", "UTC"}}};
}

void Uninstall()
{
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, GameKey, KEY_WOW64_32KEY, 0);
    if (savedShortTime)
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTTIME, savedShortTime->c_str());
    savedShortTime.reset();
}

long long UtcSeconds(std::tm& moment)
{
    return _mkgmtime(&moment);
}

}  // namespace game_install
