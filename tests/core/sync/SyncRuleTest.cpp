// The sync's rule, slot by slot, over every row of its table and the cases of several
// machines: which save the slot ends with, which are kept beside it, and what is told.

#include "core/sync/SyncRule.h"

#include <gtest/gtest.h>

#include "platform/ContentHash.h"

namespace {

// A slot's state written short: a save's content ("" for none) and its name.
struct State {
    // Empty content stands for an empty slot, so a save of zero bytes cannot be written as a
    // State.
    std::string save;
    std::string name;
};

// An empty slot's name is dropped before the digest, so {"", "Mine"} and {"", ""} give the same
// key. The comment is empty in every State, which leaves the name as the only text that can tell
// two keys apart.
SlotKey Key(const State& state)
{
    return {state.save.empty() ? std::string() : platform::Sha256Of(state.save),
            TextsDigest(state.save.empty() ? std::string() : state.name, {})};
}

// Builds the record a machine would publish. An empty slot keeps the default hash, size and name,
// and only its kind, time and base are set. The base goes in as a key rather than as a save, and
// stays unset when the machine built on nothing.
PublishedSlot Published(const State& state, std::optional<State> base, std::int64_t since)
{
    PublishedSlot slot;
    slot.kind = state.save.empty() ? PublishedSlot::Kind::Empty : PublishedSlot::Kind::Save;
    slot.since = since;
    if (base)
        slot.base = Key(*base);
    if (!state.save.empty()) {
        slot.hash = platform::Sha256Of(state.save);
        slot.size = state.save.size();
        slot.name = state.name;
    }
    return slot;
}

// Another machine's slot: what it holds, what it was built on, what this machine read of it last.
TheirSlot Their(const std::string& machine, const State& state, std::optional<State> base, std::optional<State> seen,
                std::int64_t since = 100)
{
    // A machine never read before has no seen key at all, which differs from one last read as
    // empty: that one has a key with an empty hash.
    return {machine, Published(state, base, since), seen ? std::optional(Key(*seen)) : std::nullopt};
}

// One row: the slot as three sides see it, and the decision it must lead to. Fields left out of a
// row's expected decision keep their defaults, so {} means that nothing is taken, kept or told.
struct RuleCase {
    const char* name;
    State ours;
    // The state this machine last settled on with the place; none before a first sync.
    std::optional<State> agreed;
    // The order matters, as from, keptBeside and textsNotTaken in the expected decision are
    // positions in this vector.
    std::vector<TheirSlot> theirs;
    SlotDecision expected;
};

// G is the common starting point of most rows. X and Y change its content but keep its name, so a
// row using them tests the save alone; a row about names spells its state out.
const State G{"old save", "Quil"};
const State X{"played there", "Quil"};
const State Y{"played here", "Quil"};
const State Empty{"", ""};

// The arguments of Their are machine, state, base, seen and, where it matters, the publishing
// time. Take "both changed, to different saves": ours is Y where G was agreed, so ours changed;
// the deck holds X where G was last read, so theirs changed too. Ours stays, X is kept beside it
// as entry 0, and the conflict is flagged. With ours still G, the same record would simply be
// taken, as in "only theirs changed".
const RuleCase Cases[] = {
    // The table, row by row.
    {"the same save on both", X, G, {Their("deck", X, G, G)}, {}},
    {"only theirs changed", G, G, {Their("deck", X, G, G)}, {.take = true, .from = 0}},
    {"only theirs changed, with its name",
     G,
     G,
     {Their("deck", {"played there", "Boss"}, G, G)},
     {.take = true, .from = 0, .takeTexts = true}},
    {"only ours changed", Y, G, {Their("deck", G, G, G)}, {}},
    {"both changed, to different saves",
     Y,
     G,
     {Their("deck", X, G, G)},
     {.from = 0, .keptBeside = {0}, .conflictWithOurs = true}},
    {"both changed, to the same save", X, G, {Their("deck", X, G, G)}, {}},
    {"theirs emptied, ours unchanged", G, G, {Their("deck", Empty, G, G)}, {.take = true, .from = 0}},
    {"theirs emptied, ours changed", Y, G, {Their("deck", Empty, G, G)}, {.from = 0}},
    {"only their name changed", G, G, {Their("deck", {"old save", "Boss"}, G, G)}, {.from = 0, .takeTexts = true}},
    {"only our name changed", {"old save", "Mine"}, G, {Their("deck", G, G, G)}, {}},
    {"names changed on both",
     {"old save", "Mine"},
     G,
     {Their("deck", {"old save", "Boss"}, G, G)},
     {.from = 0, .textsNotTaken = 0}},
    {"names changed on both to the same", {"old save", "Boss"}, G, {Their("deck", {"old save", "Boss"}, G, G)}, {}},

    // Saves and texts apart.
    {"our name changed, their save", {"old save", "Mine"}, G, {Their("deck", X, G, G)}, {.take = true, .from = 0}},
    {"our save changed, their name",
     {"played here", "Quil"},
     G,
     {Their("deck", {"old save", "Boss"}, G, G)},
     {.from = 0, .takeTexts = true}},

    // What came before.
    {"their record read again tells nothing", G, G, {Their("deck", X, G, X)}, {}},
    {"theirs two changes ahead of what we read",
     G,
     G,
     {Their("deck", {"played on", "Quil"}, X, G)},
     {.take = true, .from = 0}},
    {"theirs built on ours, read for the first time",
     G,
     G,
     {Their("deck", X, G, std::nullopt)},
     {.take = true, .from = 0}},
    {"our published save met by one it was not built on",
     Y,
     Y,
     {Their("deck", X, G, G)},
     {.from = 0, .keptBeside = {0}, .conflictWithOurs = true}},
    {"our published name met by one it was not built on",
     {"old save", "Mine"},
     State{"old save", "Mine"},
     {Their("deck", {"old save", "Boss"}, G, G)},
     {.from = 0, .textsNotTaken = 0}},
    {"a first sync into an empty slot",
     Empty,
     std::nullopt,
     {Their("deck", X, std::nullopt, std::nullopt)},
     {.take = true, .from = 0, .takeTexts = true}},
    {"a first sync between different saves",
     Y,
     std::nullopt,
     {Their("deck", X, std::nullopt, std::nullopt)},
     {.from = 0, .keptBeside = {0}, .conflictWithOurs = true}},
    {"a first sync of the same save, named apart",
     {"played there", "Mine"},
     std::nullopt,
     {Their("deck", X, std::nullopt, std::nullopt)},
     {.from = 0, .textsNotTaken = 0}},
    {"ours deleted, theirs played on",
     Empty,
     G,
     {Their("deck", X, G, G)},
     {.take = true, .from = 0, .takeTexts = true}},
    {"ours deleted, theirs unchanged", Empty, G, {Their("deck", G, G, G)}, {}},
    // A machine that took our save before we deleted it, read by us for the first time.
    {"ours deleted, theirs the agreed save read for the first time",
     Empty,
     G,
     {Their("deck", G, std::nullopt, std::nullopt)},
     {}},
    {"our name changed, theirs the agreed texts read for the first time",
     {"old save", "Mine"},
     G,
     {Their("deck", G, std::nullopt, std::nullopt)},
     {}},

    // Several machines.
    {"one built on the other's",
     G,
     G,
     {Their("laptop", X, G, G, 100), Their("deck", {"played on", "Quil"}, X, G, 50)},
     {.take = true, .from = 1}},
    {"two changed apart: the later comes in, the other beside",
     G,
     G,
     {Their("laptop", X, G, G, 200), Their("deck", {"played on deck", "Quil"}, G, G, 100)},
     {.take = true, .from = 0, .keptBeside = {1}}},
    {"a delete and a save: the save comes in",
     G,
     G,
     {Their("laptop", Empty, G, G, 300), Their("deck", X, G, G, 100)},
     {.take = true, .from = 1}},
    {"two with the same save: the first to publish it is named",
     G,
     G,
     {Their("laptop", X, G, G, 100), Their("deck", X, G, G, 200)},
     {.take = true, .from = 0}},
    {"two with the same save, one never read before",
     G,
     G,
     {Their("laptop", {"played on", "Quil"}, X, std::nullopt, 300), Their("deck", {"played on", "Quil"}, X, G, 200)},
     {.take = true, .from = 1}},
    {"ours changed beside two others",
     Y,
     G,
     {Their("laptop", X, G, G, 100), Their("deck", {"played on deck", "Quil"}, G, G, 200)},
     {.from = 1, .keptBeside = {1, 0}, .conflictWithOurs = true}},
    {"one other unchanged, another changed",
     G,
     G,
     {Their("laptop", G, G, G), Their("deck", X, G, G)},
     {.take = true, .from = 1}},
};

// GoogleTest finds this by argument lookup and prints the row's name in place of a dump of the
// struct's bytes.
void PrintTo(const RuleCase& rule, std::ostream* out)
{
    *out << rule.name;
}

class SyncRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SyncRuleTest, DecidesTheSlot)
{
    const RuleCase& rule = GetParam();
    // Both arms of the conditional must be optionals, hence the explicit wrap around the agreed
    // key.
    const SlotDecision decision =
        DecideSlot(Key(rule.ours), rule.agreed ? std::optional(Key(*rule.agreed)) : std::nullopt, rule.theirs);
    EXPECT_EQ(decision.take, rule.expected.take);
    EXPECT_EQ(decision.takeTexts, rule.expected.takeTexts);
    // The index says where to take from, so it is compared only when something is taken. Conflict
    // rows give from = 0 as well, but that value goes unchecked; there keptBeside and
    // textsNotTaken name the machine.
    if (decision.take || decision.takeTexts) {
        EXPECT_EQ(decision.from, rule.expected.from);
    }
    // The row with ours changed beside two others expects {1, 0}: the deck, published at 200, is
    // listed ahead of the laptop, published at 100.
    EXPECT_EQ(decision.keptBeside, rule.expected.keptBeside);
    EXPECT_EQ(decision.conflictWithOurs, rule.expected.conflictWithOurs);
    EXPECT_EQ(decision.textsNotTaken, rule.expected.textsNotTaken);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique. "theirs emptied, ours changed" becomes "theirs_emptied__ours_changed", so two rows must
// differ in more than punctuation.
INSTANTIATE_TEST_SUITE_P(Rows, SyncRuleTest, ::testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    // The cast below matters because isalnum is undefined for a negative char other than EOF.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Whatever the machines publish, what leaves the slot is a save that stays somewhere: taken
// over ours only when ours is unchanged or empty, and never a save of theirs passed over
// without being kept beside, unless a newer one of theirs was built on it.
TEST(SyncRule, NoSaveIsLostInAnyCombination)
{
    // G and the "Boss" state share one save and differ in name only, which brings in changes of
    // text alone. With six states and seven agreements, counting none, the loops make 6 * 7 * 6 *
    // 6 * 7 = 10584 combinations.
    const std::vector<State> states = {Empty, G, X, Y, {"played on", "Quil"}, {"old save", "Boss"}};
    std::vector<std::optional<State>> agreements = {std::nullopt};
    for (const State& state : states)
        agreements.push_back(state);
    for (const State& ours : states)
        for (const auto& agreed : agreements)
            for (const State& first : states)
                for (const State& second : states)
                    for (const auto& base : agreements) {
                        // The two records vary in different ways. The laptop was always last read
                        // as G while its base runs through every agreement; the deck is always
                        // built on G while what was last read of it follows agreed, so with no
                        // agreement it is a machine never read before. The deck is always the
                        // later of the two.
                        const std::vector<TheirSlot> theirs = {Their("laptop", first, base, G, 100),
                                                               Their("deck", second, G, agreed, 200)};
                        const SlotDecision decision =
                            DecideSlot(Key(ours), agreed ? std::optional(Key(*agreed)) : std::nullopt, theirs);
                        const SlotKey oursKey = Key(ours);
                        // Only hashes are compared here: a save of ours that was merely renamed
                        // may still be taken over. The ASSERT also guards the dereference of
                        // agreed on the next line.
                        if (decision.take && !ours.save.empty()) {
                            ASSERT_TRUE(agreed);
                            EXPECT_EQ(oursKey.hash, Key(*agreed).hash) << "a changed save of ours was taken over";
                        }
                        for (std::size_t at = 0; at < theirs.size(); ++at) {
                            const auto key = theirs[at].slot.Key();
                            // A record equal to the one last read needs no home in this sync. With
                            // first = G the laptop is always passed over here, as its seen key is
                            // G. An empty hash is a delete, which has no save to lose.
                            const bool news = key != theirs[at].seen;
                            // Our own save, or the one we agreed on, which left our slot into its history.
                            if (!news || key->hash.empty() || key->hash == oursKey.hash ||
                                (agreed && key->hash == Key(*agreed).hash))
                                continue;
                            // Saves are matched by hash and not by index, so when both machines
                            // publish X, taking it from entry 0 accounts for entry 1 as well. The
                            // same holds for the saves kept beside.
                            const bool taken = decision.take && theirs[decision.from].slot.hash == key->hash;
                            const bool beside =
                                std::any_of(decision.keptBeside.begin(), decision.keptBeside.end(),
                                            [&](std::size_t kept) { return theirs[kept].slot.hash == key->hash; });
                            // A save counts as left behind only if another unread record, with
                            // different content, names it as its base. If the deck holds Y and the
                            // laptop holds "played on" with base Y, then Y may be dropped, as the
                            // laptop's save continues it. Without the test for different content,
                            // a record whose base equals its own save would vouch for itself.
                            const bool behind = std::any_of(theirs.begin(), theirs.end(), [&](const TheirSlot& other) {
                                return other.slot.Key() != other.seen && other.slot.hash != key->hash &&
                                       other.slot.base && other.slot.base->hash == key->hash;
                            });
                            EXPECT_TRUE(taken || beside || behind)
                                << "their save " << at << " neither taken nor kept, ours " << ours.save << ", agreed "
                                << (agreed ? agreed->save : "none") << ", theirs " << first.save << "/" << first.name
                                << " based on " << (base ? base->save : "none") << " and " << second.save << "/"
                                << second.name;
                        }
                    }
}

}  // namespace
