#include "core/sync/SyncEngine.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/sync/MachineIdentity.h"
#include "core/sync/RemoteLayout.h"
#include "core/sync/SyncMemory.h"
#include "core/sync/SyncRule.h"
#include "platform/ContentHash.h"
#include "platform/Encoding.h"
#include "platform/FileStamps.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/Paths.h"

using platform::Result;

namespace {

// Another machine's newest record, read by this sync.
struct TheirRecord {
    std::string id;
    std::uint64_t number = 0;
    SyncRecord record;
};

// What the sync does with one slot.
struct SlotPlan {
    enum class Course {
        Decided,
        LeftOut,   // damaged: neither read nor changed
        Deferred,  // a save it needs is not (or no longer) at the place: the next sync decides
        Refused,   // a save it needs does not match its hash: the slot stays, told once
        Failed,    // the slot could not be changed
    };
    int slot = 0;
    Course course = Course::Decided;
    SyncedSlots::Slot ours;
    std::vector<TheirSlot> theirs;  // one for each record read, in the same order
    SlotDecision decision;
};

SlotKey KeyOf(const SyncedSlots::Slot& slot)
{
    if (slot.state != SyncedSlots::Slot::State::Occupied)
        return {{}, TextsDigest({}, {})};
    return {slot.hash, TextsDigest(slot.name, slot.comment)};
}

// The slot's state as a record publishes it, without its time and base.
PublishedSlot EntryOf(const SyncedSlots::Slot& slot)
{
    PublishedSlot entry;
    if (slot.state != SyncedSlots::Slot::State::Occupied) {
        entry.kind = PublishedSlot::Kind::Empty;
        return entry;
    }
    entry.kind = PublishedSlot::Kind::Save;
    entry.hash = slot.hash;
    entry.size = slot.size;
    entry.lastWrite = slot.lastWrite;
    entry.name = slot.name;
    entry.comment = slot.comment;
    return entry;
}

std::string WithReason(const std::string& text, const platform::Error& error)
{
    return messages::WithReason(text, ErrorReason(error));
}

// A second name for a fetched save, which a slot may take away, or a copy where there can be none.
Result<std::string> CopyForSlot(const std::string& fetched, const std::string& copy)
{
    if (platform::LinkFile(fetched, copy))
        return copy;
    if (auto copied = platform::CopyFileReplacing(fetched, copy); !copied)
        return copied.error();
    return copy;
}

}  // namespace

std::string ChangeText(const SlotChange& change)
{
    switch (change.what) {
    case SlotChange::What::Took:
        return messages::SyncTook(change.slot, change.machine);
    case SlotChange::What::Emptied:
        return messages::SyncEmptied(change.slot, change.machine);
    case SlotChange::What::TookTexts:
        return messages::SyncTookTexts(change.slot, change.machine);
    case SlotChange::What::KeptBeside:
        return messages::SyncAlsoKept(change.slot, change.machine);
    case SlotChange::What::Published:
        break;
    }
    return messages::SyncPublished(change.slot);
}

struct SyncEngine::Session {
    Session(Remote& remote_, const SyncSetup& setup_, SyncReport& report_, SyncProgress* progress_ = nullptr)
        : remote(remote_), setup(setup_), report(report_), progress(progress_)
    {
    }

    Remote& remote;
    const SyncSetup& setup;
    SyncReport& report;
    SyncProgress* progress = nullptr;

    MachineIdentity identity;
    SyncMemory memory;
    std::map<std::string, MachineFiles> listing;
    std::vector<TheirRecord> read;
    std::string in;   // what comes from the place
    std::string out;  // what goes to it
    std::vector<SlotPlan> plans;

    void Reach(SyncStep step) const
    {
        if (progress)
            progress->Reached(step);
    }
    [[nodiscard]] std::int64_t Now() const { return setup.now(); }
    [[nodiscard]] const MachineFiles& Own() const
    {
        static const MachineFiles none;
        const auto own = listing.find(identity.id);
        return own == listing.end() ? none : own->second;
    }
    // As its newest record names it, else as the last one read did.
    [[nodiscard]] std::string NameOf(const std::string& id) const
    {
        for (const TheirRecord& their : read) {
            if (their.id == id)
                return their.record.name;
        }
        const auto known = memory.read.find(id);
        return known != memory.read.end() && !known->second.name.empty() ? known->second.name : "ID " + id.substr(0, 8);
    }
    [[nodiscard]] std::uint64_t NextNumber() const
    {
        return std::max(memory.ownNumber, Own().NewestRecord().value_or(0)) + 1;
    }

    Result<void> Open();
    // One listing, then the new records: this machine's own when the place has a newer one
    // than it remembers (its last sync stopped after the upload), and with othersToo those of
    // the other machines that wrote one since this one last read theirs.
    Result<void> ReadPlace(bool othersToo);
    void Decide(SyncedSlots& slots);
    Result<void> Fetch();
    void Change(SyncedSlots& slots);
    Result<void> Publish(SyncedSlots& slots);
    // The record goes up once the saves staged for it are there.
    Result<void> PutRecord(SyncRecord record, const SyncRecord& before, const std::vector<std::string>& uploads = {});
    // What this machine read of each other machine, slot by slot.
    void MarkRead();
    [[nodiscard]] Result<void> Remember() const;
    void CleanUp();

private:
    [[nodiscard]] Result<void> ChangeSlot(SyncedSlots& slots, SlotPlan& plan);
    [[nodiscard]] SyncedSlots::Incoming Incoming(const SlotPlan& plan, std::size_t from, bool theirTexts) const;
    // By slot and index in its theirs: the file fetched for it.
    std::map<std::pair<int, std::size_t>, std::string> fetched_;
    // This machine's files at the place that no reader needs any more.
    std::vector<std::string> gone_;
};

// The identity, what this machine remembers, and an empty work folder.
Result<void> SyncEngine::Session::Open()
{
    auto loaded = LoadMachineIdentity(setup.folder, setup.machineMark);
    if (!loaded)
        return loaded.error();
    identity = *loaded;
    if (!identity.drawn)
        memory = LoadSyncMemory(setup.folder, identity.id);
    const std::string work = setup.folder + platform::PathSeparator + "work";
    in = work + platform::PathSeparator + "in";
    out = work + platform::PathSeparator + "out";
    // A file left from an earlier sync must never pass for one that a download brought.
    if (auto cleared = platform::RemoveFolderTree(work); !cleared)
        return cleared;
    if (auto made = platform::CreateFolders(in); !made)
        return made;
    return platform::CreateFolders(out);
}

Result<void> SyncEngine::Session::ReadPlace(bool othersToo)
{
    Reach(SyncStep::Listing);
    auto files = remote.List();
    if (!files)
        return files.error();
    listing = ReadListing(*files);
    // Another place, or one that lost this machine's records: what was agreed does not hold here.
    if (memory.ownNumber > 0 && Own().NewestRecord().value_or(0) < memory.ownNumber)
        memory = {};

    Reach(SyncStep::ReadingRecords);
    std::vector<std::pair<std::string, std::uint64_t>> wanted;
    for (const auto& [id, machine] : listing) {
        const auto newest = machine.NewestRecord();
        if (!newest)
            continue;
        if (id == identity.id && *newest == memory.ownNumber)
            continue;
        // Read before: as this machine keeps it.
        const auto known = memory.read.find(id);
        if (id != identity.id && known != memory.read.end() && known->second.number == *newest) {
            if (!known->second.refused)
                read.push_back({id, *newest, known->second.record});
            continue;
        }
        if (id != identity.id && !othersToo)
            continue;
        if (machine.records.at(*newest) > MaxRecordBytes && id == identity.id) {
            memory.own = {};
            memory.ownNumber = *newest;
            continue;
        }
        if (machine.records.at(*newest) > MaxRecordBytes) {
            report.notices.push_back(messages::SyncRecordRefused(NameOf(id)));
            memory.read[id] = {*newest, NameOf(id), true, {}};
            continue;
        }
        wanted.emplace_back(id, *newest);
    }
    std::vector<std::string> names;
    for (const auto& [id, number] : wanted)
        names.push_back(RecordName(id, number));
    if (auto downloaded = remote.Download(names, in); !downloaded)
        return downloaded;

    for (const auto& [id, number] : wanted) {
        const std::string file = LocalPathOf(in, RecordName(id, number));
        // Gone since the listing: its machine wrote a newer one, which the next sync reads.
        if (!platform::FileExists(file))
            continue;
        const auto text = platform::ReadWholeFile(file);
        auto record = text ? ParseRecord(*text, id) : Result<SyncRecord>(text.error());
        if (id == identity.id) {
            // Its own record, damaged at the place, stands for nothing published.
            memory.own = record ? *record : SyncRecord{};
            memory.ownNumber = number;
        } else if (!record) {
            report.notices.push_back(messages::SyncRecordRefused(NameOf(id)));
            memory.read[id] = {number, NameOf(id), true, {}};
        } else {
            read.push_back({id, number, std::move(*record)});
        }
    }
    return platform::Done();
}

void SyncEngine::Session::Decide(SyncedSlots& slots)
{
    for (int n = 1; n <= SlotCount; ++n) {
        SlotPlan plan;
        plan.slot = n;
        auto ours = slots.Read(n);
        if (!ours || ours->state == SyncedSlots::Slot::State::Damaged ||
            (ours->state == SyncedSlots::Slot::State::Occupied && ours->size > MaxSaveBytes)) {
            plan.course = SlotPlan::Course::LeftOut;
            report.notices.push_back(ours ? messages::SyncSlotLeftOut(n)
                                          : WithReason(messages::SyncSlotLeftOut(n), ours.error()));
            plans.push_back(std::move(plan));
            continue;
        }
        plan.ours = std::move(*ours);
        for (const TheirRecord& their : read) {
            const auto seen = memory.Seen(n).find(their.id);
            plan.theirs.push_back({their.id, their.record.Slot(n),
                                   seen == memory.Seen(n).end() ? std::nullopt : std::optional(seen->second)});
        }
        const auto agreed = memory.ownNumber > 0 ? memory.own.Slot(n).Key() : std::nullopt;
        plan.decision = DecideSlot(KeyOf(plan.ours), agreed, plan.theirs);
        plans.push_back(std::move(plan));
    }
}

// Every save that a slot takes or keeps beside, fetched in one go and checked against its
// hash before any slot changes.
Result<void> SyncEngine::Session::Fetch()
{
    Reach(SyncStep::FetchingSaves);
    std::vector<std::pair<SlotPlan*, std::size_t>> uses;
    for (SlotPlan& plan : plans) {
        if (plan.course != SlotPlan::Course::Decided)
            continue;
        std::vector<std::size_t> needed = plan.decision.keptBeside;
        if (plan.decision.take && !plan.theirs[plan.decision.from].slot.hash.empty())
            needed.push_back(plan.decision.from);
        for (const std::size_t at : needed) {
            const TheirSlot& their = plan.theirs[at];
            const auto machine = listing.find(their.machine);
            const bool there = machine != listing.end() && machine->second.saves.contains(their.slot.hash) &&
                               machine->second.saves.at(their.slot.hash) == their.slot.size;
            if (!there)
                plan.course = SlotPlan::Course::Deferred;
            uses.emplace_back(&plan, at);
        }
    }
    std::set<std::string> names;
    for (const auto& [plan, at] : uses) {
        if (plan->course == SlotPlan::Course::Decided)
            names.insert(SaveName(plan->theirs[at].machine, plan->theirs[at].slot.hash));
    }
    if (auto downloaded = remote.Download({names.begin(), names.end()}, in); !downloaded)
        return downloaded;

    std::map<std::string, bool> sound;  // by file
    for (const auto& [plan, at] : uses) {
        if (plan->course != SlotPlan::Course::Decided)
            continue;
        const TheirSlot& their = plan->theirs[at];
        const std::string file = LocalPathOf(in, SaveName(their.machine, their.slot.hash));
        if (!platform::FileExists(file)) {
            plan->course = SlotPlan::Course::Deferred;
            continue;
        }
        if (!sound.contains(file)) {
            const auto hash = platform::Sha256OfFile(file, MaxSaveBytes);
            sound[file] = hash && *hash == their.slot.hash;
        }
        if (!sound[file]) {
            report.notices.push_back(messages::SyncSaveRefused(plan->slot, NameOf(their.machine)));
            plan->course = SlotPlan::Course::Refused;
            continue;
        }
        const std::string copy = file + "." + std::to_string(plan->slot) + "-" + std::to_string(at);
        auto made = CopyForSlot(file, copy);
        auto stamped = made ? platform::SetLastWriteStamp(copy, their.slot.lastWrite) : Result<void>(made.error());
        if (!stamped) {
            report.notices.push_back(WithReason(messages::SyncSlotFailed(plan->slot), stamped.error()));
            plan->course = SlotPlan::Course::Failed;
            continue;
        }
        fetched_[{plan->slot, at}] = copy;
    }
    return platform::Done();
}

SyncedSlots::Incoming SyncEngine::Session::Incoming(const SlotPlan& plan, std::size_t from, bool theirTexts) const
{
    const TheirSlot& their = plan.theirs[from];
    SyncedSlots::Incoming incoming;
    const auto file = fetched_.find({plan.slot, from});
    if (file != fetched_.end())
        incoming.file = file->second;
    incoming.lastWrite = their.slot.lastWrite;
    incoming.name = theirTexts ? their.slot.name : plan.ours.name;
    incoming.comment = theirTexts ? their.slot.comment : plan.ours.comment;
    incoming.machine = NameOf(their.machine);
    return incoming;
}

// The saves kept beside first, then what the slot takes: a stop in between leaves a version
// more, and the next sync decides the same.
Result<void> SyncEngine::Session::ChangeSlot(SyncedSlots& slots, SlotPlan& plan)
{
    const SlotDecision& decision = plan.decision;
    for (std::size_t at = 0; at < decision.keptBeside.size(); ++at) {
        const std::size_t from = decision.keptBeside[at];
        if (auto kept = slots.KeepBeside(plan.slot, Incoming(plan, from, true)); !kept)
            return kept;
        const std::string machine = NameOf(plan.theirs[from].machine);
        report.keptBeside = true;
        report.changes.push_back({plan.slot, SlotChange::What::KeptBeside, machine});
        report.notices.push_back(at == 0 && decision.conflictWithOurs ? messages::SyncConflict(plan.slot, machine)
                                                                      : messages::SyncAlsoKept(plan.slot, machine));
    }
    if (!decision.take && !decision.takeTexts && !decision.textsNotTaken)
        return platform::Done();
    const TheirSlot& their = plan.theirs[decision.from];
    const std::string machine = NameOf(their.machine);
    if (decision.take && their.slot.hash.empty()) {
        if (auto emptied = slots.Empty(plan.slot, machine); !emptied)
            return emptied;
        report.changes.push_back({plan.slot, SlotChange::What::Emptied, machine});
    } else if (decision.take) {
        if (auto taken = slots.Take(plan.slot, Incoming(plan, decision.from, decision.takeTexts)); !taken)
            return taken;
        report.changes.push_back({plan.slot, SlotChange::What::Took, machine});
    } else if (decision.takeTexts) {
        if (auto set = slots.SetTexts(plan.slot, their.slot.name, their.slot.comment); !set)
            return set;
        report.changes.push_back({plan.slot, SlotChange::What::TookTexts, machine});
    }
    if (decision.textsNotTaken) {
        const PublishedSlot& texts = plan.theirs[*decision.textsNotTaken].slot;
        report.notices.push_back(
            messages::SyncTextsKept(plan.slot, NameOf(plan.theirs[*decision.textsNotTaken].machine),
                                    platform::Utf8FromCp932(texts.name), platform::Utf8FromCp932(texts.comment)));
    }
    return platform::Done();
}

void SyncEngine::Session::Change(SyncedSlots& slots)
{
    Reach(SyncStep::ChangingSlots);
    for (SlotPlan& plan : plans) {
        if (plan.course != SlotPlan::Course::Decided)
            continue;
        if (auto changed = ChangeSlot(slots, plan); !changed) {
            report.notices.push_back(WithReason(messages::SyncSlotFailed(plan.slot), changed.error()));
            plan.course = SlotPlan::Course::Failed;
        }
    }
}

// The record names only saves that are whole at the place: those missing go up first. A
// slot that is left out or waits keeps what it published before, as long as its save is there.
Result<void> SyncEngine::Session::Publish(SyncedSlots& slots)
{
    Reach(SyncStep::UploadingSaves);
    const SyncRecord before = memory.own;
    SyncRecord record = before;
    record.machine = identity.id;
    record.name = setup.machineName;
    std::map<int, SyncedSlots::Slot> now;
    for (SlotPlan& plan : plans) {
        if (plan.course == SlotPlan::Course::LeftOut || plan.course == SlotPlan::Course::Deferred)
            continue;
        auto slot = slots.Read(plan.slot);
        if (!slot || slot->state == SyncedSlots::Slot::State::Damaged) {
            plan.course = SlotPlan::Course::Failed;
            continue;
        }
        PublishedSlot state = EntryOf(*slot);
        PublishedSlot& entry = record.Slot(plan.slot);
        if (state.Key() != entry.Key()) {
            state.since = Now();
            state.base = entry.Key();
            entry = state;
            // What another machine published already is no news of this one's.
            const bool theirs = std::any_of(plan.theirs.begin(), plan.theirs.end(),
                                            [&](const TheirSlot& their) { return their.slot.Key() == state.Key(); });
            if (slot->state == SyncedSlots::Slot::State::Occupied && !theirs)
                report.changes.push_back({plan.slot, SlotChange::What::Published, {}});
        }
        now[plan.slot] = std::move(*slot);
    }
    std::vector<std::string> uploads;
    for (int n = 1; n <= SlotCount; ++n) {
        PublishedSlot& entry = record.Slot(n);
        const auto there = Own().saves.find(entry.hash);
        const std::string name = SaveName(identity.id, entry.hash);
        if (entry.kind != PublishedSlot::Kind::Save || (there != Own().saves.end() && there->second == entry.size) ||
            std::find(uploads.begin(), uploads.end(), name) != uploads.end())
            continue;
        const auto slot = now.find(n);
        if (slot == now.end() || slot->second.hash != entry.hash) {
            entry = {};
            continue;
        }
        if (auto made = platform::CreateFolders(platform::FolderOf(LocalPathOf(out, name))); !made)
            return made.error();
        if (auto staged = CopyForSlot(slot->second.saveFile, LocalPathOf(out, name)); !staged)
            return staged.error();
        uploads.push_back(name);
    }
    // A sync runs only while no game does: this machine plays no slot.
    record.inUse.reset();
    const bool published = memory.ownNumber > 0 && Own().records.contains(memory.ownNumber);
    if (published && record.slots == before.slots && record.name == before.name && record.inUse == before.inUse)
        return remote.Upload(out, uploads);
    return PutRecord(std::move(record), before, uploads);
}

// The record goes up whole under the next number; the records but the newest two, and the
// saves that neither names, go afterwards.
Result<void> SyncEngine::Session::PutRecord(SyncRecord record, const SyncRecord& before,
                                            const std::vector<std::string>& uploads)
{
    Reach(SyncStep::Publishing);
    record.written = Now();
    const std::uint64_t number = NextNumber();
    const std::string file = setup.folder + platform::PathSeparator + "work" + platform::PathSeparator + "record.txt";
    if (auto written = platform::WriteWholeFile(file, RecordText(record)); !written)
        return written;
    const std::string name = RecordName(identity.id, number);
    if (auto put = uploads.empty() ? remote.PutWhole(file, name) : remote.UploadThenPut(out, uploads, file, name); !put)
        return put;
    const std::uint64_t previous = memory.ownNumber;
    memory.own = std::move(record);
    memory.ownNumber = number;

    for (const auto& [old, size] : Own().records) {
        if (old != number && old != previous)
            gone_.push_back(RecordName(identity.id, old));
    }
    for (const auto& [hash, size] : Own().saves) {
        const auto named = [&](const SyncRecord& each) {
            return std::any_of(each.slots.begin(), each.slots.end(), [&](const PublishedSlot& slot) {
                return slot.kind == PublishedSlot::Kind::Save && slot.hash == hash;
            });
        };
        if (!named(memory.own) && !named(before))
            gone_.push_back(SaveName(identity.id, hash));
    }
    return platform::Done();
}

// Except where the slot waits for the next sync or could not be changed: there the same
// news counts again.
void SyncEngine::Session::MarkRead()
{
    for (const TheirRecord& their : read)
        memory.read[their.id] = {their.number, their.record.name, false, their.record};
    for (const SlotPlan& plan : plans) {
        if (plan.course == SlotPlan::Course::LeftOut || plan.course == SlotPlan::Course::Deferred ||
            plan.course == SlotPlan::Course::Failed)
            continue;
        for (const TheirSlot& their : plan.theirs) {
            if (const auto key = their.slot.Key())
                memory.Seen(plan.slot)[their.machine] = *key;
        }
    }
}

Result<void> SyncEngine::Session::Remember() const
{
    return StoreSyncMemory(setup.folder, identity.id, memory);
}

// Only once this machine remembers its new record: removing what no reader needs any more
// can wait for the next sync when it fails.
void SyncEngine::Session::CleanUp()
{
    Reach(SyncStep::CleaningUp);
    std::vector<std::string> gone = gone_;
    gone.insert(gone.end(), Own().partials.begin(), Own().partials.end());
    platform::IgnoreFailure(remote.Remove(gone), "the next sync removes them");
    const std::string folder = "machines/" + identity.id;
    platform::IgnoreFailure(remote.RemoveLeftovers(folder + "/records"), "the next sync removes them");
    platform::IgnoreFailure(remote.RemoveLeftovers(folder + "/saves"), "the next sync removes them");
}

SyncEngine::SyncEngine(Remote& remote, SyncSetup setup) : remote_(remote), setup_(std::move(setup))
{
    if (!setup_.now) {
        setup_.now = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

SyncReport SyncEngine::Sync(SyncedSlots& slots, SyncProgress* progress)
{
    SyncReport report;
    Session session{remote_, setup_, report, progress};
    auto done = session.Open();
    if (done)
        done = session.ReadPlace(true);
    if (done) {
        session.Decide(slots);
        done = session.Fetch();
    }
    if (done) {
        session.Change(slots);
        done = session.Publish(slots);
    }
    if (done) {
        session.MarkRead();
        done = session.Remember();
    }
    if (done)
        session.CleanUp();
    else
        report.failure = done.error();
    platform::IgnoreFailure(platform::RemoveFolderTree(setup_.folder + platform::PathSeparator + "work"),
                            "the next sync empties it first");
    return report;
}

Result<void> SyncEngine::PublishInUse(const std::optional<InUse>& inUse)
{
    SyncReport report;
    Session session{remote_, setup_, report};
    auto done = session.Open();
    if (done)
        done = session.ReadPlace(false);
    if (!done)
        return done;
    SyncRecord record = session.memory.own;
    record.machine = session.identity.id;
    record.name = setup_.machineName;
    record.inUse = inUse;
    const SyncRecord before = session.memory.own;
    if (auto put = session.PutRecord(std::move(record), before); !put)
        return put;
    if (auto remembered = session.Remember(); !remembered)
        return remembered;
    session.CleanUp();
    return platform::Done();
}

Result<std::vector<PlayedElsewhere>> SyncEngine::OthersPlaying()
{
    SyncReport report;
    Session session{remote_, setup_, report};
    auto done = session.Open();
    if (!done)
        return done.error();
    // Every machine's newest record, whatever was read of it before; nothing is remembered.
    session.memory.read.clear();
    if (auto placed = session.ReadPlace(true); !placed)
        return placed.error();
    std::vector<PlayedElsewhere> playing;
    for (const TheirRecord& their : session.read) {
        if (their.record.inUse)
            playing.push_back({their.record.name, *their.record.inUse});
    }
    return playing;
}
