// The sync's own files: records as the place holds them (refused whole when damaged), the
// machine's identity and what it remembers, and how the value of SyncTo= names the place.

#include <gtest/gtest.h>

#include "core/sync/MachineIdentity.h"
#include "core/sync/RcloneRemote.h"
#include "core/sync/RemoteLayout.h"
#include "core/sync/SyncMemory.h"
#include "core/sync/SyncPlace.h"
#include "core/sync/SyncRecord.h"
#include "platform/ContentHash.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

namespace {

const std::string Id = "0123456789abcdef0123456789abcdef";

SyncRecord ARecord()
{
    SyncRecord record;
    record.machine = Id;
    record.name = "Steam Deck";
    record.written = 1800000000;
    record.inUse = InUse{3, 1799999000};
    PublishedSlot& save = record.Slot(1);
    save.kind = PublishedSlot::Kind::Save;
    save.since = 1799990000;
    save.base = SlotKey{platform::Sha256Of("old"), TextsDigest("a", "b")};
    save.hash = platform::Sha256Of("new");
    save.size = 3;
    save.lastWrite = {1700000000, 123456700};
    save.name = "\x83\x4e\x83\x43\x83\x8b";
    save.comment = "at the \"well\" = ok";
    PublishedSlot& empty = record.Slot(2);
    empty.kind = PublishedSlot::Kind::Empty;
    empty.since = 1799990001;
    empty.base = SlotKey{"", TextsDigest("", "")};
    return record;
}

// The record's text with one line changed.
std::string WithLine(std::size_t number, const std::string& line)
{
    std::string text = RecordText(ARecord());
    std::size_t start = 0;
    for (std::size_t at = 0; at < number; ++at)
        start = text.find('\n', start) + 1;
    return text.replace(start, text.find('\n', start) - start, line);
}

}  // namespace

TEST(SyncRecord, ReadsBackWhatWasWritten)
{
    const SyncRecord record = ARecord();
    const auto read = ParseRecord(RecordText(record), Id);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
}

TEST(SyncRecord, RefusesAnyRecordThatIsNotWhole)
{
    const std::string whole = RecordText(ARecord());
    const std::string hash = platform::Sha256Of("x");
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", whole.substr(0, whole.size() - 4)},
        {"without its last line feed", whole.substr(0, whole.size() - 1)},
        {"empty", ""},
        {"garbage", std::string("\0\xff\xfe garbage\n", 13)},
        {"another format", "QuilPik sync record 2\n" + whole.substr(whole.find('\n') + 1)},
        {"written by another machine", WithLine(1, "machine fedcba9876543210fedcba9876543210")},
        {"a name with a line break", WithLine(2, "name 410a42")},
        {"a name with a control character", WithLine(2, "name 411b42")},
        {"a name that is not UTF-8", WithLine(2, "name 41ff42")},
        {"no name", WithLine(2, "name -")},
        {"a slot in use out of range", WithLine(4, "in-use 9 1799999000")},
        {"slots out of order", WithLine(5, "slot 2 none")},
        {"a hash that is no hash", WithLine(5, "slot 1 save 1 none none ../../../etc/passwd 3 0 0 - -")},
        {"a size beyond any save", WithLine(5, "slot 1 save 1 none none " + hash + " 99999999999 0 0 - -")},
        {"nanoseconds beyond a second", WithLine(5, "slot 1 save 1 none none " + hash + " 3 0 1000000000 - -")},
        {"a comment with a line break", WithLine(5, "slot 1 save 1 none none " + hash + " 3 0 0 - 610d62")},
        {"a comment too long to store",
         WithLine(5, "slot 1 save 1 none none " + hash + " 3 0 0 - " + std::string(2 * 2048, '6'))},
        {"a field too many", WithLine(6, "slot 2 empty 1 none none extra")},
        {"two spaces", WithLine(7, "slot  3 none")},
        {"a line more", whole + "slot 9 none\n"},
        {"carriage returns",
         [&] {
             std::string text;
             for (const char c : whole)
                 text += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return text;
         }()},
    };
    for (const Case& c : cases) {
        const auto read = ParseRecord(c.text, Id);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().code, platform::ErrorCode::BadFormat) << c.name;
    }
    const auto huge = ParseRecord(whole + std::string(MaxRecordBytes, ' '), Id);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().code, platform::ErrorCode::TooLarge);
}

TEST(RemoteLayout, OnlyNamesOfTheLayoutCount)
{
    const std::string hash = platform::Sha256Of("x");
    const std::vector<platform::TreeFile> files = {
        {"machines/" + Id + "/records/000000000007.txt", 100},
        {"machines/" + Id + "/records/000000000012.txt", 120},
        {"machines/" + Id + "/records/000000000013.txt.partial", 10},
        {"machines/" + Id + "/saves/" + hash + ".dat", 5},
        {"machines/" + Id + "/saves/" + hash + ".dat.tmp", 5},
        {"machines/" + Id + "/records/12.txt", 1},
        {"machines/" + Id + "/records/00000000001a.txt", 1},
        {"machines/0123456789ABCDEF0123456789ABCDEF/records/000000000001.txt", 1},
        {"machines/" + Id + "x/records/000000000001.txt", 1},
        {"machines/../" + Id + "/records/000000000001.txt", 1},
        {"elsewhere/" + Id + "/records/000000000001.txt", 1},
        {"machines/" + Id + "/saves/nested/" + hash + ".dat", 1},
        {"machines/" + Id + "/.records/000000000001.txt.quilpik-abcdef", 1},
    };
    const auto machines = ReadListing(files);
    ASSERT_EQ(machines.size(), 1u);
    const MachineFiles& machine = machines.at(Id);
    EXPECT_EQ(machine.records, (std::map<std::uint64_t, std::uint64_t>{{7, 100}, {12, 120}}));
    EXPECT_EQ(machine.NewestRecord(), 12u);
    EXPECT_EQ(machine.saves, (std::map<std::string, std::uint64_t>{{hash, 5}}));
    EXPECT_EQ(machine.partials, (std::vector<std::string>{"machines/" + Id + "/records/000000000013.txt.partial"}));
    EXPECT_EQ(RecordName(Id, 12), "machines/" + Id + "/records/000000000012.txt");
    EXPECT_EQ(SaveName(Id, hash), "machines/" + Id + "/saves/" + hash + ".dat");
}

TEST(MachineIdentity, StaysOnItsMachineAndIsDrawnAnewOnAnother)
{
    TempFolder folder;
    const auto first = LoadMachineIdentity(folder / "sync", "machine one");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->drawn);
    EXPECT_TRUE(IsHexDigits(first->id, MachineIdLength));
    const auto again = LoadMachineIdentity(folder / "sync", "machine one");
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->drawn);
    EXPECT_EQ(again->id, first->id);
    // The system's mark is never kept as it is.
    EXPECT_EQ(ReadFile(folder / "sync/machine.txt").find("machine one"), std::string::npos);

    const auto elsewhere = LoadMachineIdentity(folder / "sync", "machine two");
    ASSERT_TRUE(elsewhere);
    EXPECT_TRUE(elsewhere->drawn);
    EXPECT_NE(elsewhere->id, first->id);

    WriteFile(folder / "sync/machine.txt", "damaged");
    const auto mended = LoadMachineIdentity(folder / "sync", "machine two");
    ASSERT_TRUE(mended);
    EXPECT_TRUE(mended->drawn);
    EXPECT_TRUE(IsHexDigits(mended->id, MachineIdLength));
}

TEST(SyncMemory, ComesBackWholeForItsMachineOnly)
{
    TempFolder folder;
    SyncMemory memory;
    memory.ownNumber = 7;
    memory.own = ARecord();
    SyncRecord theirs = ARecord();
    const std::string other = "fedcba9876543210fedcba9876543210";
    theirs.machine = other;
    memory.read[other] = {12, "Desktop", false, theirs};
    memory.read["00000000000000000000000000000001"] = {3, "", true, {}};
    memory.Seen(1)[other] = SlotKey{platform::Sha256Of("new"), TextsDigest("a", "b")};
    memory.Seen(8)[other] = SlotKey{"", TextsDigest("", "")};
    ASSERT_TRUE(StoreSyncMemory(folder.Path(), Id, memory));

    EXPECT_EQ(LoadSyncMemory(folder.Path(), Id), memory);
    EXPECT_EQ(LoadSyncMemory(folder.Path(), other), SyncMemory{});
    const std::string text = ReadFile(folder / "agreement.txt");
    WriteFile(folder / "agreement.txt", text.substr(0, text.size() - 10));
    EXPECT_EQ(LoadSyncMemory(folder.Path(), Id), SyncMemory{});
}

TEST(SyncPlace, TellsAFolderFromAnRcloneRemote)
{
    struct Case {
        const char* place;
        PlaceKind kind;
    };
    const Case cases[] = {
        {"gdrive:QuilPik", PlaceKind::Rclone},
        {"my nas:saves/quil pik", PlaceKind::Rclone},
        {"dav:", PlaceKind::Rclone},
        {"relative/folder", PlaceKind::Neither},
        {"", PlaceKind::Neither},
        // A remote made from the value itself could carry a password in it.
        {":webdav,url='https://example.org',user=u,pass=p:quilpik", PlaceKind::Neither},
        {"-flag:x", PlaceKind::Neither},
#ifdef _WIN32
        {"C:\\Users\\u\\Sync\\QuilPik", PlaceKind::Folder},
        {"D:/Sync", PlaceKind::Folder},
        {"\\\\nas\\quilpik", PlaceKind::Folder},
        {"C:\\Sync\\box:2024", PlaceKind::Folder},
#else
        {"/media/stick/QuilPik", PlaceKind::Folder},
        {"/home/u/Sync/box:2024", PlaceKind::Folder},
        {"/", PlaceKind::Folder},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOfPlace(c.place), c.kind) << c.place;
    EXPECT_EQ(RemoteNameOf("my nas:saves/quil pik"), "my nas");
}

TEST(SyncPlace, AValueThatIsNeitherIsRefused)
{
    const auto opened = OpenPlace("relative/folder", {}, ".");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, platform::ErrorCode::BadFormat);
}

TEST(RcloneRemote, NoAddressInItsMessagesKeepsAUserOrPassword)
{
    EXPECT_EQ(WithoutCredentials("Failed to copy: Put \"https://quil:s3cr%40t@dav.example.org/q/x\": 401"),
              "Failed to copy: Put \"https://dav.example.org/q/x\": 401");
    EXPECT_EQ(WithoutCredentials("sftp://me@host:22/x and ftp://a:b@c/"), "sftp://host:22/x and ftp://c/");
    EXPECT_EQ(WithoutCredentials("no address, just user@host"), "no address, just user@host");
}
