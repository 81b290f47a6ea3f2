// The engine over a plain folder, with no rclone on the PATH: what comes from the place is
// outside input, a copied program folder is a machine of its own, the place keeps one writer
// per file, and a machine can say which slot it plays.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "PlaceCheck.h"
#include "SyncMachine.h"
#include "SyncPlaces.h"
#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/sync/FolderRemote.h"
#include "core/sync/RcloneRemote.h"
#include "core/sync/SyncPlace.h"
#include "core/sync/RemoteLayout.h"
#include "core/sync/SyncRecord.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class SyncEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string skip;
        place = FolderPlace().open(temp.Path(), variables, &skip);
        ASSERT_TRUE(place);
    }

    std::string PlaceFolder() const { return temp / "place"; }
    std::string IdOf(const SyncMachine& machine) const
    {
        const std::string text = ReadFile(machine.syncFolder + platform::PathSeparator + "machine.txt");
        return text.substr(text.find("\nid ") + 4, MachineIdLength);
    }
    // The newest record of a machine, as the place holds it.
    std::string NewestRecordOf(const std::string& id) const
    {
        const auto files = place->List();
        const auto newest = ReadListing(*files).at(id).NewestRecord();
        return LocalPathOf(PlaceFolder(), RecordName(id, *newest));
    }
    SyncReport Sync(SyncMachine& machine)
    {
        SyncReport report = machine.Sync(*place);
        EXPECT_FALSE(report.failure) << machine.name;
        return report;
    }

    TempFolder temp;
    ScopedVariables variables;
    std::unique_ptr<Remote> place;
    SyncMachine desktop{temp.Path(), "Desktop"};
    SyncMachine deck{temp.Path(), "Deck"};
};

const std::string Stranger = "00112233445566778899aabbccddeeff";

}  // namespace

TEST_F(SyncEngineTest, ADamagedRecordIsRefusedWithItsMachineNamedOnce)
{
    desktop.Put(1, "forty hours", "Quil", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    Sync(desktop);
    const std::vector<std::string> before = AllSaves(desktop);
    // From a machine never read before, and from one read before, whose name is known.
    WriteFile(LocalPathOf(PlaceFolder(), RecordName(Stranger, 1)), "QuilPik sync record 1\nmachine " + Stranger + "\n");
    WriteFile(LocalPathOf(PlaceFolder(), RecordName(IdOf(deck), 99)), std::string(100, '\xff'));

    SyncReport report = Sync(desktop);

    std::sort(report.notices.begin(), report.notices.end());
    std::vector<std::string> refused = {messages::SyncRecordRefused("Deck"),
                                        messages::SyncRecordRefused("ID 00112233")};
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(report.notices, refused);
    EXPECT_EQ(AllSaves(desktop), before);
    EXPECT_TRUE(Sync(desktop).notices.empty());
    // The deck passes over its own damaged record and writes a whole one after it, which is read.
    deck.Put(2, "from the deck", "", "", 1700000100);
    Sync(deck);
    EXPECT_EQ(Sync(desktop).changes, (std::vector<SlotChange>{{2, SlotChange::What::Took, "Deck"}}));
}

TEST_F(SyncEngineTest, AHugeRecordIsRefusedUnread)
{
    WriteFile(LocalPathOf(PlaceFolder(), RecordName(Stranger, 1)), std::string(MaxRecordBytes + 1, 'x'));
    const SyncReport report = Sync(desktop);
    EXPECT_EQ(report.notices, (std::vector<std::string>{messages::SyncRecordRefused("ID 00112233")}));
}

TEST_F(SyncEngineTest, ASaveWhoseBytesDoNotMatchItsHashNeverComesIn)
{
    desktop.Put(1, "forty hours", "Quil", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    deck.Put(1, "forty-one hours", "Quil", "", 1700000100);
    Sync(deck);
    const std::string save = LocalPathOf(PlaceFolder(), SaveName(IdOf(deck), platform::Sha256Of("forty-one hours")));
    ASSERT_TRUE(platform::FileExists(save));
    WriteFile(save, "forty-one HOURS");

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.notices, (std::vector<std::string>{messages::SyncSaveRefused(1, "Deck")}));
    EXPECT_EQ(desktop.Save(1), "forty hours");
    EXPECT_TRUE(desktop.History(1).empty());
    EXPECT_TRUE(Sync(desktop).notices.empty());
    EXPECT_EQ(desktop.Save(1), "forty hours");
}

// Names in the place that are not laid out as the program lays them out, and links, lead
// nowhere: nothing is read through them, nothing written by them, and nothing changes.
TEST_F(SyncEngineTest, NothingInThePlaceBecomesAPath)
{
    desktop.Put(1, "forty hours", "Quil", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    const std::string deckId = IdOf(deck);
    for (const std::string& junk : {"machines/" + deckId + "/records/1.txt", "machines/" + deckId + "/saves/x.dat",
                                    std::string("machines/ABC/records/000000000001.txt"), std::string("README.txt"),
                                    "machines/" + deckId + "/saves/" + platform::Sha256Of("x") + ".dat/inner"})
        WriteFile(LocalPathOf(PlaceFolder(), junk), "junk");
#ifndef _WIN32
    // A record naming a save that is a link to a file outside the place, with the very bytes.
    WriteFile(temp / "outside/secret.dat", "the secret");
    SyncRecord record = *ParseRecord(ReadFile(NewestRecordOf(deckId)), deckId);
    record.Slot(2).kind = PublishedSlot::Kind::Save;
    record.Slot(2).hash = platform::Sha256Of("the secret");
    record.Slot(2).size = 10;
    WriteFile(LocalPathOf(PlaceFolder(), RecordName(deckId, 50)), RecordText(record));
    fs::create_symlink(FsPath(temp / "outside/secret.dat"),
                       FsPath(LocalPathOf(PlaceFolder(), SaveName(deckId, record.Slot(2).hash))));
#endif

    const SyncReport report = Sync(desktop);

    EXPECT_TRUE(report.notices.empty());
    EXPECT_TRUE(report.changes.empty());
    EXPECT_EQ(desktop.Save(2), "(none)");
    EXPECT_FALSE(fs::exists(FsPath(temp / "README.txt")));
#ifndef _WIN32
    EXPECT_EQ(ReadFile(temp / "outside/secret.dat"), "the secret");
#endif
}

TEST_F(SyncEngineTest, ACopiedProgramFolderIsAMachineOfItsOwn)
{
    desktop.Put(1, "forty hours", "Quil", "", 1700000000);
    desktop.Put(2, "second", "", "", 1700000000);
    Sync(desktop);
    for (const char* other : {"Copy", "Moved"})
        fs::copy(FsPath(platform::WithoutSlash(desktop.dataFolder)), FsPath(temp / other), fs::copy_options::recursive);
    SyncMachine copy(temp.Path(), "Copy");
    // The folder moved on the same machine keeps its identity.
    SyncMachine moved(temp.Path(), "Moved");
    moved.mark = desktop.mark;

    EXPECT_TRUE(Sync(copy).changes.empty());
    EXPECT_NE(IdOf(copy), IdOf(desktop));
    EXPECT_TRUE(Sync(moved).changes.empty());
    EXPECT_EQ(IdOf(moved), IdOf(desktop));
    copy.Put(2, "second, on the copy", "", "", 1700000100);
    Sync(copy);
    EXPECT_EQ(Sync(desktop).changes, (std::vector<SlotChange>{{2, SlotChange::What::Took, "Copy"}}));
    EXPECT_EQ(ReadListing(*place->List()).size(), 2u);
}

// Each machine writes only its own folder, keeps its two newest records and the saves they
// name, and removes the rest after it.
TEST_F(SyncEngineTest, ThePlaceKeepsOneWriterPerFileAndNothingStale)
{
    for (int play = 0; play < 5; ++play) {
        desktop.Put(1, "play " + std::to_string(play), "", "", 1700000000 + play);
        Sync(desktop);
        Sync(deck);
    }
    const auto machines = ReadListing(*place->List());
    ASSERT_EQ(machines.size(), 2u);
    for (const auto& [id, files] : machines) {
        EXPECT_TRUE(id == IdOf(desktop) || id == IdOf(deck));
        EXPECT_LE(files.records.size(), 2u);
        EXPECT_LE(files.saves.size(), 2u);
    }
    const auto files = place->List();
    ASSERT_TRUE(files);
    for (const platform::TreeFile& file : *files)
        EXPECT_TRUE(file.name.starts_with("machines/")) << file.name;
    EXPECT_EQ(deck.Save(1), "play 4");
    EXPECT_EQ(deck.VersionContents(1), (std::vector<std::string>{"play 3", "play 2", "play 1", "play 0"}));
    EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check"));
}

TEST_F(SyncEngineTest, ARecordLeftHalfUploadedIsNeitherReadNorKept)
{
    desktop.Put(1, "forty hours", "", "", 1700000000);
    Sync(desktop);
    const std::string partial = PartialRecordName(IdOf(desktop), 5);
    WriteFile(LocalPathOf(PlaceFolder(), partial), "QuilPik sync rec");
    EXPECT_TRUE(Sync(deck).notices.empty());
    EXPECT_EQ(deck.Save(1), "forty hours");
    Sync(desktop);
    EXPECT_FALSE(platform::FileExists(LocalPathOf(PlaceFolder(), partial)));
}

TEST_F(SyncEngineTest, AFolderThatIsNotThereChangesNothing)
{
    desktop.Put(1, "forty hours", "", "", 1700000000);
    FolderRemote stick(temp / "stick-not-plugged-in");
    const SyncReport report = desktop.Sync(stick);
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->code, platform::ErrorCode::NotFound);
    EXPECT_EQ(report.failure->path, temp / "stick-not-plugged-in");
    EXPECT_EQ(desktop.Save(1), "forty hours");
    EXPECT_FALSE(fs::exists(FsPath(temp / "stick-not-plugged-in")));
    EXPECT_FALSE(fs::exists(FsPath(desktop.syncFolder + platform::PathSeparator + "agreement.txt")));
}

TEST_F(SyncEngineTest, AMachineSaysWhichSlotItPlays)
{
    desktop.Put(2, "forty hours", "", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    ASSERT_TRUE(desktop.Engine(*place).PublishInUse(InUse{2, 1800000000}));

    const auto playing = deck.Engine(*place).OthersPlaying();
    ASSERT_TRUE(playing);
    EXPECT_EQ(*playing, (std::vector<PlayedElsewhere>{{"Desktop", {2, 1800000000}}}));
    EXPECT_TRUE(Sync(deck).changes.empty());

    ASSERT_TRUE(desktop.Engine(*place).PublishInUse(std::nullopt));
    EXPECT_TRUE(deck.Engine(*place).OthersPlaying()->empty());
    // Saying so is no change of a slot: the deck's syncs go on as before.
    desktop.Put(2, "forty-one hours", "", "", 1700000100);
    Sync(desktop);
    EXPECT_EQ(Sync(deck).changes, (std::vector<SlotChange>{{2, SlotChange::What::Took, "Desktop"}}));
    EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check"));
}

// A sync comes only once the game has ended: the slot it played is no longer played, also
// where the record that said so was the last one published (a run cut short while the game ran).
TEST_F(SyncEngineTest, ASyncSaysThatNoSlotIsPlayed)
{
    desktop.Put(2, "forty hours", "", "", 1700000000);
    Sync(desktop);
    ASSERT_TRUE(desktop.Engine(*place).PublishInUse(InUse{2, 1800000000}));
    ASSERT_EQ(deck.Engine(*place).OthersPlaying()->size(), 1u);

    EXPECT_TRUE(Sync(desktop).changes.empty());

    EXPECT_TRUE(deck.Engine(*place).OthersPlaying()->empty());
    EXPECT_TRUE(Sync(desktop).changes.empty());
    EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check"));
}

TEST_F(SyncEngineTest, WithoutRcloneAnRcloneRemoteFailsAndNothingChanges)
{
    desktop.Put(1, "forty hours", "", "", 1700000000);
    const auto onThePath = OpenPlace("gdrive:QuilPik", {}, temp / "scratch");
    ASSERT_FALSE(onThePath);
    EXPECT_EQ(onThePath.error().action, platform::Action::Start);
    EXPECT_EQ(onThePath.error().code, platform::ErrorCode::NotFound);
    EXPECT_EQ(ErrorReason(onThePath.error()),
              "rclone を起動できませんでした。ファイルまたはフォルダが見つかりません。");
    RcloneSettings elsewhere;
    elsewhere.program = temp / "no-such-folder/rclone";
    const auto named = OpenPlace("gdrive:QuilPik", elsewhere, temp / "scratch");
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().path, elsewhere.program);

    RcloneRemote remote("gdrive:QuilPik", {}, temp / "scratch");
    const SyncReport report = desktop.Sync(remote);
    ASSERT_TRUE(report.failure);
    EXPECT_EQ(report.failure->code, platform::ErrorCode::NotFound);
    EXPECT_EQ(desktop.Save(1), "forty hours");
    EXPECT_FALSE(fs::exists(FsPath(desktop.syncFolder + platform::PathSeparator + "agreement.txt")));
}

// What a machine agreed on belongs to the place that holds its record: the same place
// mounted or moved elsewhere keeps it, another place starts afresh without a false conflict.
TEST_F(SyncEngineTest, WhatWasAgreedFollowsThePlaceNotItsPath)
{
    desktop.Put(1, "forty hours", "", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    Sync(desktop);
    desktop.Put(1, "forty-one hours", "", "", 1700000100);
    Sync(desktop);
    fs::rename(FsPath(PlaceFolder()), FsPath(temp / "moved"));
    FolderRemote moved(temp / "moved");
    // The deck's record, older than the desktop's save, is no news to the desktop.
    EXPECT_TRUE(desktop.Sync(moved).notices.empty());
    const SyncReport taken = deck.Sync(moved);
    EXPECT_TRUE(taken.notices.empty());
    EXPECT_EQ(taken.changes, (std::vector<SlotChange>{{1, SlotChange::What::Took, "Desktop"}}));

    fs::create_directories(FsPath(temp / "another"));
    FolderRemote another(temp / "another");
    for (SyncMachine* machine : {&desktop, &deck, &desktop}) {
        const SyncReport report = machine->Sync(another);
        EXPECT_FALSE(report.failure) << machine->name;
        EXPECT_TRUE(report.notices.empty()) << machine->name;
        EXPECT_FALSE(report.keptBeside) << machine->name;
    }
    deck.Put(1, "forty-two hours", "", "", 1700000200);
    deck.Sync(another);
    EXPECT_EQ(desktop.Sync(another).changes, (std::vector<SlotChange>{{1, SlotChange::What::Took, "Deck"}}));
    EXPECT_TRUE(PlaceIsConsistent(another, temp / "check"));
}
