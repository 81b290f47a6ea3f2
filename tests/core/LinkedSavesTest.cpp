#include <filesystem>
#include <functional>
#include <tuple>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "SlotsFixture.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

// Saves kept elsewhere (a synced folder) and linked into the slots.
class LinkedSavesTest : public SlotsTest {
protected:
    // Slot n's save becomes a link to a file of the synced folder, which holds content.
    std::string LinkSlot(int n, std::string_view content, long long writtenAt)
    {
        const std::string synced = temp / ("synced/save" + std::to_string(n));
        WriteFile(synced, content);
        SetLastWriteTime(synced, writtenAt);
        fs::create_directories(FsPath(appDir + std::to_string(n)));
        fs::create_symlink(FsPath(synced), FsPath(SlotFile(n)));
        return synced;
    }
    static bool IsLink(const std::string& path) { return fs::is_symlink(FsPath(path)); }
};

// A linked save is read through its link, and every command that replaces or removes it
// replaces or removes the link: the file it led to stays as it was.
TEST_F(LinkedSavesTest, ALinkedSaveIsOccupiedAndItsFileIsNeverWritten)
{
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    const std::string two = LinkSlot(2, "linked two", At(2024, 2, 2, 9, 30));
    const std::string five = LinkSlot(5, "linked five", At(2024, 5, 5, 9, 30));
    const std::string six = LinkSlot(6, "linked six", At(2024, 6, 6, 9, 30));
    WriteFile(SettingsPath(), "[P2]\r\nName=synced\r\n");
    Start();

    EXPECT_EQ(keeper.Row(2), (SlotRow{"synced", "2024/02/02 09:30", ""}));
    EXPECT_TRUE(keeper.Slots()[2].Occupied());

    // Read through the link: copied into a slot and into a set as a file of its own.
    keeper.Commands().Copy(2);
    keeper.Commands().Paste(4);
    EXPECT_EQ(ReadFile(SlotFile(4)), "linked two");
    EXPECT_FALSE(IsLink(SlotFile(4)));
    const std::string setDir = temp / "sets/Backup";
    fs::create_directories(FsPath(setDir));
    keeper.Sets().Export(setDir);
    EXPECT_EQ(windows.Messages().back(), "information: セーブファイルセットを書き出しました。");
    EXPECT_EQ(ReadFile(setDir + "/2/Vardsave.dat"), "linked two");
    EXPECT_FALSE(IsLink(setDir + "/2/Vardsave.dat"));

    // Replaced by a paste, removed by a delete, replaced by an import.
    windows.Clear();
    keeper.Commands().Copy(1);
    keeper.Commands().Paste(2);
    EXPECT_EQ(ReadFile(SlotFile(2)), "one");
    EXPECT_FALSE(IsLink(SlotFile(2)));
    windows.answers = {true};
    keeper.Commands().Delete(5);
    EXPECT_FALSE(fs::exists(fs::symlink_status(FsPath(SlotFile(5)))));
    EXPECT_EQ(keeper.Row(5).name, "（空き）");
    WriteFile(setDir + "/6/Vardsave.dat", "set six");
    fs::remove(FsPath(setDir + "/5/Vardsave.dat"));
    windows.answers = {true};
    keeper.Sets().Import(setDir);
    EXPECT_EQ(windows.Messages().back(), "information: セーブファイルセットを取り込みました。");
    EXPECT_EQ(ReadFile(SlotFile(6)), "set six");
    EXPECT_FALSE(IsLink(SlotFile(6)));

    EXPECT_EQ(ReadFile(two), "linked two");
    EXPECT_EQ(ReadFile(five), "linked five");
    EXPECT_EQ(ReadFile(six), "linked six");
    EXPECT_EQ(platform::LastWriteStamp(two), (platform::FileStamp{At(2024, 2, 2, 9, 30), 0}));

    // Each history keeps the bytes and time the link led to, in a file of its own (slot 2's
    // oldest version; the import then replaced the pasted save).
    for (const auto& [slot, bytes, time] : {std::tuple{2, "linked two", "2024/02/02 09:30"},
                                            std::tuple{5, "linked five", "2024/05/05 09:30"},
                                            std::tuple{6, "linked six", "2024/06/06 09:30"}}) {
        SCOPED_TRACE(slot);
        const auto history = keeper.History().Versions(slot);
        ASSERT_EQ(history.size(), slot == 2 ? 2u : 1u);
        EXPECT_EQ(history.back().saveTime, time);
        const std::string version = appDir + "history/" + std::to_string(slot) + "/" + history.back().id;
        EXPECT_FALSE(IsLink(version));
        EXPECT_EQ(ReadFile(version), bytes);
    }
}

// Only a link to a regular file holds a save; whatever else stands in a save's place, or in a
// slot folder's, is damage: neither taken for an empty slot nor read.
TEST_F(LinkedSavesTest, OtherLinksAndFoldersStayDamaged)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& save)> make;
    };
    const std::string elsewhere = temp / "elsewhere";
    WriteFile(elsewhere + "/Vardsave.dat", "elsewhere");
    const Case cases[] = {
        {"a dangling link", [&](const std::string&, const std::string& save) {
             fs::create_symlink(FsPath(elsewhere + "/nothing"), FsPath(save));
         }},
        {"a link to a folder", [&](const std::string&, const std::string& save) {
             fs::create_symlink(FsPath(elsewhere), FsPath(save));
         }},
        {"a link to a FIFO", [&](const std::string&, const std::string& save) {
             ASSERT_EQ(::mkfifo((elsewhere + "/fifo").c_str(), 0600), 0);
             fs::create_symlink(FsPath(elsewhere + "/fifo"), FsPath(save));
         }},
        {"a link to a link to a folder", [&](const std::string&, const std::string& save) {
             fs::create_symlink(FsPath(elsewhere), FsPath(elsewhere + "-link"));
             fs::create_symlink(FsPath(elsewhere + "-link"), FsPath(save));
         }},
        {"a folder as the save", [](const std::string&, const std::string& save) {
             fs::create_directories(FsPath(save));
         }},
        {"a link as the slot folder", [&](const std::string& folder, const std::string&) {
             fs::remove_all(FsPath(folder));
             fs::create_directory_symlink(FsPath(elsewhere), FsPath(folder));
         }},
    };
    ASSERT_LE(std::size(cases), 7u);
    int slot = 1;
    for (const Case& c : cases) {
        fs::create_directories(FsPath(appDir + std::to_string(slot)));
        c.make(appDir + std::to_string(slot), SlotFile(slot));
        ++slot;
    }
    PutSlot(8, "eight", At(2024, 1, 8, 8, 0));
    Start();

    slot = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(keeper.Row(slot).name, "（破損）") << c.what;
        EXPECT_FALSE(keeper.Slots()[slot].Occupied()) << c.what;
        windows.Clear();
        keeper.Launches().Launch(slot);
        EXPECT_EQ(windows.Messages(),
                  std::vector<std::string>{"error: セーブファイル " + std::to_string(slot) +
                                           "番のフォルダが壊れているため使えません。"})
            << c.what;
        ++slot;
    }
    EXPECT_EQ(ReadFile(elsewhere + "/Vardsave.dat"), "elsewhere");
}

// A link that leads to the very save pasted over it is replaced by a copy of its own.
TEST_F(LinkedSavesTest, APasteReplacesALinkToItsOwnSource)
{
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    fs::create_directories(FsPath(appDir + "7"));
    fs::create_symlink(FsPath(SlotFile(1)), FsPath(SlotFile(7)));
    Start();
    ASSERT_TRUE(keeper.Slots()[7].Occupied());

    keeper.Commands().Copy(1);
    keeper.Commands().Paste(7);

    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_FALSE(IsLink(SlotFile(7)));
    EXPECT_EQ(ReadFile(SlotFile(7)), "one");
    EXPECT_EQ(ReadFile(SlotFile(1)), "one");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(7)), platform::LastWriteStamp(SlotFile(1)));
}
