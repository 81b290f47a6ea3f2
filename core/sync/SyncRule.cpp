#include "core/sync/SyncRule.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// What changed on another machine since this one last read it, and is not what we hold.
std::vector<std::size_t> News(const SlotKey& ours, const std::vector<TheirSlot>& theirs)
{
    std::vector<std::size_t> news;
    for (std::size_t at = 0; at < theirs.size(); ++at) {
        const auto key = theirs[at].slot.Key();
        if (key && key != theirs[at].seen && *key != ours)
            news.push_back(at);
    }
    // A state built on another one's save came after it.
    std::vector<std::size_t> latest;
    for (const std::size_t at : news) {
        const std::string& hash = theirs[at].slot.hash;
        const bool behind = std::any_of(news.begin(), news.end(), [&](std::size_t other) {
            const PublishedSlot& later = theirs[other].slot;
            return later.hash != hash && later.base && later.base->hash == hash;
        });
        if (!behind)
            latest.push_back(at);
    }
    return latest;
}

// A save before an empty slot, then the later change; the machine's id settles a tie.
std::size_t Latest(const std::vector<std::size_t>& news, const std::vector<TheirSlot>& theirs)
{
    return *std::max_element(news.begin(), news.end(), [&](std::size_t a, std::size_t b) {
        const TheirSlot& x = theirs[a];
        const TheirSlot& y = theirs[b];
        return std::tuple(x.slot.kind == PublishedSlot::Kind::Save, x.slot.since, x.machine) <
               std::tuple(y.slot.kind == PublishedSlot::Kind::Save, y.slot.since, y.machine);
    });
}

// Whether their name and comment come across, for a slot whose save is theirs.
bool TakesTheirTexts(const SlotKey& ours, const std::optional<SlotKey>& agreed, const TheirSlot& their,
                     const SlotKey& theirs)
{
    // Texts that are the ones agreed on did not change there, read for the first time or not.
    const bool theirsChanged =
        (!their.seen || their.seen->texts != theirs.texts) && !(agreed && agreed->texts == theirs.texts);
    const bool oursUnchanged = agreed ? agreed->texts == ours.texts : ours.hash.empty();
    const bool builtOnOurs =
        (their.slot.base && their.slot.base->texts == ours.texts) || (their.seen && their.seen->texts == ours.texts);
    return theirsChanged && oursUnchanged && builtOnOurs;
}

}  // namespace

SlotDecision DecideSlot(const SlotKey& ours, const std::optional<SlotKey>& agreed, const std::vector<TheirSlot>& theirs)
{
    SlotDecision decision;
    const std::vector<std::size_t> news = News(ours, theirs);
    if (news.empty())
        return decision;
    const SlotKey theirKey = *theirs[Latest(news, theirs)].slot.Key();
    // Of the machines that hold it, the one that published it first; what the others knew
    // when they took it tells as well what it was built on.
    std::vector<std::size_t> holders;
    std::copy_if(news.begin(), news.end(), std::back_inserter(holders),
                 [&](std::size_t at) { return theirs[at].slot.Key() == theirKey; });
    const std::size_t primary = *std::min_element(holders.begin(), holders.end(), [&](std::size_t a, std::size_t b) {
        return std::tuple(theirs[a].slot.since, theirs[a].machine) <
               std::tuple(theirs[b].slot.since, theirs[b].machine);
    });
    decision.from = primary;

    const bool oursUnchanged = agreed ? agreed->hash == ours.hash : ours.hash.empty();
    const bool builtOnOurs = std::any_of(holders.begin(), holders.end(), [&](std::size_t at) {
        return (theirs[at].slot.base && theirs[at].slot.base->hash == ours.hash) ||
               (theirs[at].seen && theirs[at].seen->hash == ours.hash);
    });
    // Their save is what we agreed on, or the same as ours: only the texts can differ.
    bool textsAlone = theirKey.hash == ours.hash || (agreed && agreed->hash == theirKey.hash);
    if (theirKey.hash != ours.hash) {
        // A save wins over a delete, except the very save that this machine deleted since it
        // agreed on it: read only now from a machine that holds it still, it is no news.
        if ((oursUnchanged && builtOnOurs) || (ours.hash.empty() && !textsAlone)) {
            decision.take = true;
            textsAlone = true;
        } else if (!theirKey.hash.empty() && !textsAlone) {
            decision.keptBeside.push_back(primary);
            decision.conflictWithOurs = true;
        }
    }
    if (decision.take && ours.hash.empty())
        decision.takeTexts = !theirKey.hash.empty();
    else if (textsAlone && !ours.hash.empty() && !theirKey.hash.empty() && theirKey.texts != ours.texts) {
        decision.takeTexts = std::any_of(holders.begin(), holders.end(), [&](std::size_t at) {
            return TakesTheirTexts(ours, agreed, theirs[at], theirKey);
        });
        const bool theirsChanged = !(agreed && agreed->texts == theirKey.texts) &&
                                   std::any_of(holders.begin(), holders.end(), [&](std::size_t at) {
                                       return !theirs[at].seen || theirs[at].seen->texts != theirKey.texts;
                                   });
        if (!decision.takeTexts && theirsChanged)
            decision.textsNotTaken = primary;
    }

    const std::string& slotSave = decision.take ? theirKey.hash : ours.hash;
    std::vector<std::string> beside = {slotSave, ours.hash};
    if (decision.conflictWithOurs)
        beside.push_back(theirKey.hash);
    for (const std::size_t at : news) {
        const std::string& hash = theirs[at].slot.hash;
        if (at == primary || hash.empty() || std::find(beside.begin(), beside.end(), hash) != beside.end())
            continue;
        decision.keptBeside.push_back(at);
        beside.push_back(hash);
    }
    return decision;
}
