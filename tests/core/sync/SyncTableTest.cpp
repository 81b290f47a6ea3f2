// Two machines, each with its own program folder, data and identity, share one place: every
// row of the sync's table, over each kind of place (a plain folder here; WebDAV through rclone
// where rclone is installed, in WebDavSyncTest.cpp).

#include "SyncTableTest.h"

#include "core/Messages.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

using What = SlotChange::What;

namespace {

// The two times are a day apart, so a check of a file's time shows which save it came from. Both
// lie below 1800000000, where the sync's test clock starts, so neither can be mistaken for a
// publishing time.
constexpr long long Monday = 1700000000;
constexpr long long Tuesday = Monday + 86400;

// クイル, in code page 932: names travel byte for byte.
const std::string Quil = "\x83\x4e\x83\x43\x83\x8b";

}  // namespace

// A kind of place that this system cannot give returns null, and the skip then keeps the test body
// from running on it.
void SyncTableTest::SetUp()
{
    std::string skip;
    place = GetParam().open(temp.Path(), variables, &skip);
    if (!place)
        GTEST_SKIP() << skip;
}

void SyncTableTest::TearDown()
{
    // TearDown runs even after SetUp skipped, when there is no place to check. Otherwise the check
    // follows every test, whatever its outcome.
    if (place) {
        EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check"));
    }
}

// Every sync of these tests must succeed, so the check sits here. It is an EXPECT because ASSERT
// cannot be used in a function that returns a value. The streamed text is evaluated only on
// failure, so an absent failure is never dereferenced.
SyncReport SyncTableTest::Sync(SyncMachine& machine)
{
    SyncReport report = machine.Sync(*place);
    EXPECT_FALSE(report.failure) << machine.name << ": " << static_cast<int>(report.failure->code) << " "
                                 << report.failure->detail;
    return report;
}

// Brings both machines to a common starting point. The desktop publishes, the deck takes that and
// publishes its own record, and the desktop's second sync reads the record. Without that last
// step, the desktop would meet the deck for the first time in the middle of a test.
void SyncTableTest::Agree()
{
    Sync(desktop);
    Sync(deck);
    Sync(desktop);
    ASSERT_EQ(AllSaves(desktop), AllSaves(deck));
}

TEST_P(SyncTableTest, TheSameSaveOnBothChangesNothing)
{
    desktop.Put(1, "forty hours", Quil, "at the well", Monday);
    Agree();
    EXPECT_EQ(deck.Name(1), Quil);
    EXPECT_EQ(deck.Comment(1), "at the well");
    // The file's time travels with the save: the deck's copy is stamped Monday and not with the
    // moment it was written.
    EXPECT_EQ(platform::LastWriteStamp(deck.slots.Where().SlotFile(1)), (platform::FileStamp{Monday, 0}));

    // Once both agree, further syncs must be silent and must not fill the histories with copies of
    // the same save.
    for (SyncMachine* machine : {&deck, &desktop}) {
        const SyncReport again = Sync(*machine);
        EXPECT_TRUE(again.changes.empty()) << machine->name;
        EXPECT_TRUE(again.notices.empty()) << machine->name;
        EXPECT_TRUE(machine->History(1).empty()) << machine->name;
    }
}

TEST_P(SyncTableTest, OnlyTheirsChanged_OursGoesIntoTheHistoryAndTheSlotTakesTheirs)
{
    desktop.Put(1, "forty hours", Quil, "at the well", Monday);
    Agree();
    // Save, comment and time all change while the name stays, so the checks below can tell what
    // came across from what was already there.
    deck.Put(1, "forty-one hours", Quil, "at the gate", Tuesday);
    EXPECT_EQ(Sync(deck).changes, (std::vector<SlotChange>{{1, What::Published, {}}}));

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.changes, (std::vector<SlotChange>{{1, What::Took, "Deck"}}));
    EXPECT_EQ(ChangeText(report.changes.at(0)), "セーブファイル 1番に「Deck」のセーブを取り込みました。");
    EXPECT_TRUE(report.notices.empty());
    EXPECT_FALSE(report.keptBeside);
    EXPECT_EQ(desktop.Save(1), "forty-one hours");
    EXPECT_EQ(desktop.Comment(1), "at the gate");
    EXPECT_EQ(platform::LastWriteStamp(desktop.slots.Where().SlotFile(1)), (platform::FileStamp{Tuesday, 0}));
    const auto history = desktop.History(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(ReadFile(history[0].file), "forty hours");
    EXPECT_EQ(history[0].reason, LeaveReason::Synced);
    // The history entry describes the save that left, with its old name and comment, but its
    // machine is the one whose save replaced it.
    EXPECT_EQ(history[0].machine, "Deck");
    EXPECT_EQ(history[0].name, Quil);
    EXPECT_EQ(history[0].comment, "at the well");
    // The desktop had not changed its save, so this version gets no protection, unlike one from a
    // conflict.
    EXPECT_FALSE(history[0].kept);
    // The deck finds its own save on the desktop, which is no news to it.
    EXPECT_TRUE(Sync(deck).changes.empty());
}

TEST_P(SyncTableTest, OnlyOursChanged_OursIsPublished)
{
    desktop.Put(1, "forty hours", Quil, "", Monday);
    Agree();
    // Slot 2 was empty on both machines, so the deck has nothing to move into its history when it
    // takes this save.
    desktop.Put(2, "a new game", "Second", "", Tuesday);

    EXPECT_EQ(Sync(desktop).changes, (std::vector<SlotChange>{{2, What::Published, {}}}));
    EXPECT_EQ(Sync(deck).changes, (std::vector<SlotChange>{{2, What::Took, "Desktop"}}));
    EXPECT_EQ(deck.Save(2), "a new game");
    EXPECT_EQ(deck.Name(2), "Second");
    EXPECT_TRUE(deck.History(2).empty());
    EXPECT_TRUE(Sync(desktop).changes.empty());
    EXPECT_EQ(desktop.Save(1), "forty hours");
}

TEST_P(SyncTableTest, BothChanged_EachKeepsItsOwnAndTheOthersAsAProtectedVersion)
{
    desktop.Put(1, "forty hours", Quil, "", Monday);
    Agree();
    desktop.Put(1, "played on the desktop", Quil, "", Tuesday);
    deck.Put(1, "played on the deck", Quil, "", Tuesday + 60);
    // The desktop publishes before it can know of the deck's change. The deck then meets the
    // conflict and publishes its own save, and only after that can the desktop's next sync see it.
    // This order is what makes both sides report.
    Sync(desktop);

    const SyncReport onDeck = Sync(deck);
    const SyncReport onDesktop = Sync(desktop);

    EXPECT_EQ(onDeck.notices,
              (std::vector<std::string>{"セーブファイル 1番は「Desktop」でも変わっていました。"
                                        "こちらのセーブを残し、「Desktop」のセーブは履歴に入れました。"}));
    EXPECT_EQ(onDesktop.notices, (std::vector<std::string>{messages::SyncConflict(1, "Deck")}));
    EXPECT_TRUE(onDeck.keptBeside);
    EXPECT_TRUE(onDesktop.keptBeside);
    struct Side {
        SyncMachine& machine;
        std::string own;
        std::string other;
        std::string otherName;
    };
    // The outcome must mirror: each machine keeps its own save in the slot and holds the other's
    // in its history, marked kept and named after the machine it came from.
    for (const Side& side : {Side{deck, "played on the deck", "played on the desktop", "Desktop"},
                             Side{desktop, "played on the desktop", "played on the deck", "Deck"}}) {
        EXPECT_EQ(side.machine.Save(1), side.own);
        const auto history = side.machine.History(1);
        ASSERT_EQ(history.size(), 1u) << side.machine.name;
        EXPECT_EQ(ReadFile(history[0].file), side.other);
        EXPECT_EQ(history[0].reason, LeaveReason::SyncConflict);
        EXPECT_EQ(history[0].machine, side.otherName);
        EXPECT_TRUE(history[0].kept);
    }
    // Told once.
    for (SyncMachine* machine : {&deck, &desktop}) {
        // Each side keeps a save that differs from the other's, yet a record already read is not a
        // new conflict, so neither the notice nor the version is repeated.
        const SyncReport again = Sync(*machine);
        EXPECT_TRUE(again.notices.empty()) << machine->name;
        EXPECT_FALSE(again.keptBeside) << machine->name;
        EXPECT_EQ(machine->History(1).size(), 1u) << machine->name;
    }
}

TEST_P(SyncTableTest, TheirsEmptied_OursUnchanged_TheDeleteComesAcross)
{
    desktop.Put(1, "forty hours", Quil, "at the well", Monday);
    Agree();
    // The delete has to be published by the deck's own sync before the desktop can see it.
    deck.Delete(1);
    Sync(deck);

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.changes, (std::vector<SlotChange>{{1, What::Emptied, "Deck"}}));
    EXPECT_EQ(desktop.Save(1), "(none)");
    EXPECT_EQ(desktop.Name(1), "");
    const auto history = desktop.History(1);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(ReadFile(history[0].file), "forty hours");
    // The reason is Deleted and not Synced, since no other save took the slot; the machine is the
    // one where the delete was made.
    EXPECT_EQ(history[0].reason, LeaveReason::Deleted);
    EXPECT_EQ(history[0].machine, "Deck");
    EXPECT_EQ(history[0].name, Quil);
}

TEST_P(SyncTableTest, TheirsEmptied_OursChanged_OursIsKeptAndPublished)
{
    desktop.Put(1, "forty hours", Quil, "", Monday);
    Agree();
    deck.Delete(1);
    // The change is made before the desktop learns of the delete, so both sides have moved away
    // from the agreed save.
    desktop.Put(1, "forty-one hours", Quil, "", Tuesday);
    Sync(deck);

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.changes, (std::vector<SlotChange>{{1, What::Published, {}}}));
    // A changed save wins over a delete without a notice, because no save is lost by it.
    EXPECT_TRUE(report.notices.empty());
    EXPECT_EQ(desktop.Save(1), "forty-one hours");
    EXPECT_TRUE(desktop.History(1).empty());
    // The deck, whose delete lost to a changed save, takes it back.
    EXPECT_EQ(Sync(deck).changes, (std::vector<SlotChange>{{1, What::Took, "Desktop"}}));
    EXPECT_EQ(deck.Save(1), "forty-one hours");
    EXPECT_EQ(deck.Name(1), Quil);
}

TEST_P(SyncTableTest, OnlyTextsChanged_TheChangedTextComesAcross)
{
    desktop.Put(1, "forty hours", Quil, "at the well", Monday);
    Agree();
    // Only the comment differs, again in bytes of code page 932.
    deck.SetTexts(1, Quil, "\x83\x7b\x83\x58\x93\x7c\x82\xb5\x82\xbd");  // ボス倒した
    Sync(deck);

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.changes, (std::vector<SlotChange>{{1, What::TookTexts, "Deck"}}));
    EXPECT_EQ(desktop.Comment(1), "\x83\x7b\x83\x58\x93\x7c\x82\xb5\x82\xbd");
    EXPECT_EQ(desktop.Name(1), Quil);
    EXPECT_EQ(desktop.Save(1), "forty hours");
    // The save itself never left the slot, so a change of texts adds no version.
    EXPECT_TRUE(desktop.History(1).empty());
    EXPECT_TRUE(Sync(deck).changes.empty());
}

TEST_P(SyncTableTest, TextsChangedOnBoth_OursAreKeptAndTheUserReadsTheirs)
{
    desktop.Put(1, "forty hours", Quil, "at the well", Monday);
    Agree();
    deck.SetTexts(1, Quil, "typed on the deck");
    desktop.SetTexts(1, Quil, "typed on the desktop");
    Sync(deck);

    // The desktop keeps its own texts and publishes them in this sync, which lets the deck meet
    // the same clash right after.
    const SyncReport onDesktop = Sync(desktop);
    const SyncReport onDeck = Sync(deck);

    // The name is stored in code page 932, yet the notice shows it as クイル in the encoding of this
    // source, so it is converted for display. Texts have no history to go to, which is why the
    // notice spells out the ones not taken.
    EXPECT_EQ(onDesktop.notices,
              (std::vector<std::string>{"セーブファイル 1番の名前とコメントは「Deck」でも変わっていました。"
                                        "こちらのものを残しました。\n「Deck」の名前：クイル\n"
                                        "「Deck」のコメント：typed on the deck"}));
    EXPECT_EQ(onDeck.notices,
              (std::vector<std::string>{messages::SyncTextsKept(1, "Desktop", "クイル", "typed on the desktop")}));
    EXPECT_EQ(desktop.Comment(1), "typed on the desktop");
    EXPECT_EQ(deck.Comment(1), "typed on the deck");
    EXPECT_TRUE(Sync(desktop).notices.empty());
}

TEST_P(SyncTableTest, ADamagedSlotIsLeftOutAndSaysSo)
{
    desktop.Put(3, "forty hours", Quil, "", Monday);
    Agree();
    deck.Put(3, "forty-one hours", Quil, "", Tuesday);
    Sync(deck);
    // A file where the slot's folder belongs.
    std::filesystem::remove_all(FsPath(desktop.slots.Where().SlotFolder(3)));
    // The slot can now be neither read nor written, which must not pass for an empty slot.
    WriteFile(desktop.slots.Where().SlotFolder(3), "not a folder");

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(report.notices, (std::vector<std::string>{messages::SyncSlotLeftOut(3)}));
    EXPECT_TRUE(report.changes.empty());
    EXPECT_EQ(ReadFile(desktop.slots.Where().SlotFolder(3)), "not a folder");
    // Had the desktop published the damaged slot as empty, that could have reached the deck as a
    // delete. No change here shows that it did not.
    EXPECT_TRUE(Sync(deck).changes.empty());
    EXPECT_EQ(deck.Save(3), "forty-one hours");

    // Mended, the slot is empty, and the deck's changed save wins over that.
    std::filesystem::remove(FsPath(desktop.slots.Where().SlotFolder(3)));
    // The desktop still has "forty hours" as the agreed save, so its empty slot reads as a delete
    // of its own, and that loses to the deck's changed save.
    EXPECT_EQ(Sync(desktop).changes, (std::vector<SlotChange>{{3, What::Took, "Deck"}}));
    EXPECT_EQ(desktop.Save(3), "forty-one hours");
}

// The desktop never read the laptop's save that the deck's was built on, nor did either of
// them change slot 2 since; two machines changing slot 3 apart leave the desktop with both.
TEST_P(SyncTableTest, SeveralMachines)
{
    // The laptop shares the root with the other two, and its name gives it a folder of its own.
    SyncMachine laptop(temp.Path(), "Laptop");
    desktop.Put(1, "first", Quil, "", Monday);
    desktop.Put(3, "third", Quil, "", Monday);
    Agree();
    Sync(laptop);
    laptop.Put(1, "first, on the laptop", Quil, "", Tuesday);
    Sync(laptop);
    // The deck must take the laptop's save first, so that its next one is built on it. Slot 3 is
    // different: the deck and the laptop both change it from "third" without seeing each other's
    // save.
    Sync(deck);
    deck.Put(1, "first, on the laptop, then the deck", Quil, "", Tuesday + 60);
    deck.Put(3, "third, on the deck", Quil, "", Tuesday);
    laptop.Put(3, "third, on the laptop", Quil, "", Tuesday);
    Sync(deck);
    Sync(laptop);

    const SyncReport report = Sync(desktop);

    EXPECT_EQ(desktop.Save(1), "first, on the laptop, then the deck");
    // The laptop's save in between is not kept, since the deck's continues it; only the desktop's
    // own "first" goes into the history.
    EXPECT_EQ(desktop.VersionContents(1), (std::vector<std::string>{"first"}));
    EXPECT_EQ(desktop.History(1).at(0).machine, "Deck");
    const std::vector<std::string> third = {"third, on the deck", "third, on the laptop"};
    // Either save of slot 3 may come in, so the expected history and notice are worked out from
    // the one found. If the deck's is in the slot, the laptop's must be the version beside it and
    // the notice must name the laptop.
    const std::string kept = desktop.Save(3);
    ASSERT_NE(std::find(third.begin(), third.end(), kept), third.end()) << kept;
    const std::string beside = kept == third[0] ? third[1] : third[0];
    // The replaced save comes first and the one kept beside second, so index 1 below is the
    // protected version.
    EXPECT_EQ(desktop.VersionContents(3), (std::vector<std::string>{"third", beside}));
    EXPECT_TRUE(desktop.History(3).at(1).kept);
    EXPECT_EQ(report.notices,
              (std::vector<std::string>{messages::SyncAlsoKept(3, kept == third[0] ? "Laptop" : "Deck")}));
    EXPECT_TRUE(report.keptBeside);
}

// The place's name becomes part of the test's name, so it too must be made of characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Folder, SyncTableTest, ::testing::Values(FolderPlace()),
                         [](const auto& info) { return std::string(info.param.name); });
