// QUILPIK.EXE as Windows sees it, read back with the system's own functions: its icon's
// images, its version information and its manifest.
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/Wide.h"

namespace {

// Checks the built program by its path, kProgram, without starting it. The first fixture maps the
// executable as a data module, and the icon test follows the group resource's entries to the
// images they name. The version test goes by the path and walks one information block that holds
// the fixed numbers and the texts. The manifest fixture builds an activation context from the same
// path instead, and its tests query the settings, the assembly behind a DLL name and the supported
// systems. Each test gets a fresh module or context, released in TearDown.
const std::wstring kProgram = platform::WideFromUtf8(QUILPIK_EXE);

// One image of an icon group, as the group resource lists it.
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width;  // 0 for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    // Under the packing this lies at offset 8 and id at 12, which makes an entry 14 bytes. Default
    // alignment would pad the struct to 16, and both the size check and the offsets of later
    // entries would be off.
    DWORD bytes;
    WORD id;  // of the RT_ICON resource
};
#pragma pack(pop)

class ProgramResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mapped for its resources alone: no code of the program runs and its imports are not
        // resolved.
        program = ::LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(program, nullptr) << "QUILPIK.EXE cannot be read: " << ::GetLastError();
    }
    void TearDown() override
    {
        // TearDown runs even when the assertion in SetUp has failed, so the module may be null
        // here.
        if (program)
            ::FreeLibrary(program);
    }

    // The resource's bytes; empty when there is none.
    std::string Resource(LPCWSTR name, LPCWSTR type) const
    {
        HRSRC found = ::FindResourceW(program, name, type);
        if (!found)
            return {};
        // The locked bytes belong to the module and need no release of their own; the copy
        // returned stays valid after the module is freed.
        const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(program, found)));
        // The length is given explicitly because resource data may hold zero bytes.
        return std::string(bytes, ::SizeofResource(program, found));
    }

    HMODULE program = nullptr;
};

// Called by EnumResourceNamesW once for each name, with the caller's vector passed through the
// LONG_PTR. TRUE keeps the enumeration going.
BOOL CALLBACK TakeName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names)
{
    auto& list = *reinterpret_cast<std::vector<std::wstring>*>(names);
    // A name may be an integer carried in the pointer itself, which must not be read as text. It
    // is kept in the "#" form, 101 as "#101", which FindResourceW accepts as that integer id.
    list.push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

TEST_F(ProgramResourcesTest, TheIconHasAnImageOfEachSizeThatWindowsAsksFor)
{
    std::vector<std::wstring> groups;
    ::EnumResourceNamesW(program, RT_GROUP_ICON, TakeName, reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_EQ(groups.size(), 1u);
    const std::string group = Resource(groups.front().c_str(), RT_GROUP_ICON);
    // The group starts with a header of three WORDs, the last of them the count at offset 4; the
    // entries follow from offset 6.
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    std::memcpy(&count, group.data() + 4, sizeof count);
    // Five entries, for example, need 6 + 5 * 14 = 76 bytes. With the size exact, the copies below
    // stay inside the group.
    ASSERT_EQ(group.size(), 6 + count * sizeof(GroupEntry));

    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        GroupEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        const int size = entry.width ? entry.width : 256;
        sizes.insert(size);
        // Each image is one that Windows makes an icon of, of its size.
        std::string image = Resource(MAKEINTRESOURCEW(entry.id), RT_ICON);
        // A missing image comes back empty and fails here against the byte count that its entry
        // lists.
        ASSERT_EQ(image.size(), entry.bytes) << size;
        HICON icon = ::CreateIconFromResourceEx(reinterpret_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()),
                                                TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << "the " << size << " pixel image: " << ::GetLastError();
        ICONINFO info{};
        // GetIconInfo makes new bitmaps that the caller owns, so both are deleted below along with
        // the icon.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        // A monochrome icon has no colour bitmap, and its mask is twice the icon's height; the
        // width holds for either bitmap, so that is what is compared.
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(icon);
    }
    // Compared as a whole set, so an extra size fails as a missing one does, while several images
    // of one size count once.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));

    // Asked for a size, Windows picks the image of that size.
    for (const int wanted : {16, 24, 32, 48, 256}) {
        // Takes the group's bytes as they stand and returns the id of the RT_ICON it chose, not an
        // index; the entries are searched for that id to learn its size.
        const int id = ::LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())), TRUE,
                                                     wanted, wanted, LR_DEFAULTCOLOR);
        bool picked = false;
        for (WORD i = 0; i < count; ++i) {
            GroupEntry entry;
            std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
            picked |= entry.id == id && (entry.width ? entry.width : 256) == wanted;
        }
        EXPECT_TRUE(picked) << wanted << " pixels";
    }
}

TEST_F(ProgramResourcesTest, TheVersionInformationNamesTheToolItsVersionAndItsMakers)
{
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    // VerQueryValueW hands out pointers into this block, so it has to outlive fixed, translation
    // and the texts.
    std::vector<BYTE> information(size);
    ASSERT_TRUE(::GetFileVersionInfoW(kProgram.c_str(), 0, size, information.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(information.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first: MAKELONG(1, 2) is 0x00020001, with the major number in
    // the high word.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(1, 2));  // 2.1
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(99, 0));  // .0.99
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(1, 2));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(99, 0));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The texts, in the language and code page that the information names (Japanese, Unicode).
    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(information.data(), L"\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&translation), &length));
    // Here the length is in bytes: 4 make one pair of WORDs, language and code page.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 1200);
    const auto text = [&](const wchar_t* name) {
        // The block's name is that pair in hexadecimal: 0411, then 04b0, which is 1200.
        const std::wstring path = L"\\StringFileInfo\\041104b0\\" + std::wstring(name);
        wchar_t* value = nullptr;
        UINT characters = 0;
        if (!::VerQueryValueW(information.data(), path.c_str(), reinterpret_cast<void**>(&value), &characters))
            return std::string("(none)");
        return platform::Utf8FromWide(value);
    };
    EXPECT_EQ(text(L"CompanyName"), "QuilPik の作者");
    EXPECT_EQ(text(L"LegalCopyright"), "Copyright (C) QuilPik の作者");
    EXPECT_EQ(text(L"FileDescription"), "Vardo Quil セーブファイル選択ツール");
    EXPECT_EQ(text(L"FileVersion"), "2.1.0.99");
    EXPECT_EQ(text(L"ProductVersion"), "2.1.0.99");
    EXPECT_EQ(text(L"ProductName"), "QuilPik");
    EXPECT_EQ(text(L"OriginalFilename"), "QUILPIK.EXE");
}

// The manifest as Windows takes it: an activation context made from the program's own
// resource, the settings read from it as the system reads them.
class ProgramManifestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ACTCTXW description{};
        description.cbSize = sizeof description;
        // Without this flag lpResourceName would be ignored.
        description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.lpSource = kProgram.c_str();
        description.lpResourceName = MAKEINTRESOURCEW(1);
        context = ::CreateActCtxW(&description);
        // CreateActCtxW reports failure with INVALID_HANDLE_VALUE, not null; the field starts with
        // the same value so that TearDown releases only a context that was made.
        ASSERT_NE(context, INVALID_HANDLE_VALUE) << "no manifest Windows takes: " << ::GetLastError();
    }
    void TearDown() override
    {
        if (context != INVALID_HANDLE_VALUE)
            ::ReleaseActCtx(context);
    }

    std::wstring Setting(const wchar_t* space, const wchar_t* name) const
    {
        // A setting that is absent, or too long for this buffer, makes the query fail and gives
        // "(none)".
        wchar_t value[128] = {};
        SIZE_T written = 0;
        if (!::QueryActCtxSettingsW(0, context, space, name, value, std::size(value), &written))
            return L"(none)";
        return value;
    }

    HANDLE context = INVALID_HANDLE_VALUE;
};

// A setting is found only under the namespace that defines it: dpiAware under 2005, dpiAwareness
// and longPathAware under 2016.
constexpr const wchar_t* kSettings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* kSettings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

TEST_F(ProgramManifestTest, WindowsAreSharpOnEveryMonitorAndLongPathsAreTaken)
{
    EXPECT_EQ(Setting(kSettings2016, L"dpiAwareness"), L"PerMonitorV2, PerMonitor");
    // The older setting serves systems that do not know dpiAwareness; where both are known,
    // dpiAwareness wins.
    EXPECT_EQ(Setting(kSettings2005, L"dpiAware"), L"true/pm");
    EXPECT_EQ(Setting(kSettings2016, L"longPathAware"), L"true");
}

// The system's own boxes in the program take comctl32.dll from the assembly the manifest
// names, of version 6.
TEST_F(ProgramManifestTest, TheCommonControlsAreThoseOfVersion6)
{
    ULONG_PTR cookie = 0;
    // FindActCtxSectionStringW searches the calling thread's active context, so the manifest's has
    // to be active during the lookup.
    ASSERT_TRUE(::ActivateActCtx(context, &cookie));
    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    // Kept in a variable so that the context is deactivated before a failed assertion can leave
    // the test.
    const bool redirected = ::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                                       L"comctl32.dll", &found);
    ::DeactivateActCtx(0, cookie);
    ASSERT_TRUE(redirected) << "comctl32.dll is not taken from an assembly: " << ::GetLastError();

    // Aligned for the structure read from it; the strings that the structure points to lie in the
    // same buffer.
    alignas(ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION) BYTE buffer[4096] = {};
    SIZE_T written = 0;
    // The lookup tells which assembly of the context supplies the DLL, and this index selects that
    // one for the query.
    DWORD assembly = found.ulAssemblyRosterIndex;
    ASSERT_TRUE(::QueryActCtxW(0, context, &assembly, AssemblyDetailedInformationInActivationContext, buffer,
                               sizeof buffer, &written))
        << ::GetLastError();
    const auto& information = *reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer);
    const std::string identity = platform::Utf8FromWide(information.lpAssemblyEncodedAssemblyIdentity);
    EXPECT_NE(identity.find("Microsoft.Windows.Common-Controls"), std::string::npos) << identity;
    // The dot after the 6 admits any 6.x version but not, say, 60.0.
    EXPECT_NE(identity.find("version=\"6."), std::string::npos) << identity;
}

// One entry of the compatibility information, as Windows 10 lays it out (the compiler's
// header lacks its last member, which moves every entry).
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    // With this member an element takes 32 bytes: 16 for the id, 4 for the type, 4 of padding and
    // 8 here.
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
    DWORD count;
    // Declared with one element, but count tells how many really follow in the buffer.
    CompatibilityElement elements[1];
};

TEST_F(ProgramManifestTest, TheProgramIsMadeForWindows10And11)
{
    alignas(CompatibilityInformation) BYTE buffer[512] = {};
    SIZE_T written = 0;
    ASSERT_TRUE(::QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, buffer,
                               sizeof buffer, &written))
        << ::GetLastError();
    const auto& information = *reinterpret_cast<const CompatibilityInformation*>(buffer);
    ASSERT_LE(sizeof(DWORD) + information.count * sizeof(CompatibilityElement), sizeof buffer);
    // Windows 10's id, which Windows 11 shares.
    const GUID windows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
    std::vector<GUID> systems;
    for (DWORD i = 0; i < information.count; ++i) {
        // The list can hold entries of other types too; only those naming an operating system are
        // compared.
        if (information.elements[i].type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            systems.push_back(information.elements[i].id);
    }
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_TRUE(IsEqualGUID(systems.front(), windows10));
}

}  // namespace
