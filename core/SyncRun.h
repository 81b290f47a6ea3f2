#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CommandOutcome.h"
#include "core/RunState.h"
#include "core/sync/SyncReport.h"
#include "platform/Result.h"

class Remote;
class RunSlots;
class SyncEngine;
struct RcloneSettings;
class UserInterface;
class WorkObserver;

// Why a sync runs, which says how much of a failure the user sees.
enum class SyncOccasion {
    StartUp,       // after the rescue
    SlotsChanged,  // after a way back, a delete, a paste, an import or a restore changed a slot
    Asked,         // the user asked for it (the File menu, "QUILPIK --sync")
    EndOfRun,      // within SyncRun::EndOfRunLimit
};

// What a sync came to.
struct SyncOutcome {
    enum class What {
        NoPlace,  // none is set: nothing was done, no program started
        NotNow,   // the game runs or a set is copied
        Failed,   // the place could not be reached, read or written: the user was told why
        Synced,
    };
    What what = What::NoPlace;
    SyncReport report;
};

// The sync of this machine's slots with other machines' at the place that the settings file's
// own section names (core/sync/SyncEngine.h), run at the program's occasions while no game
// runs and no set is copied. A sync that takes longer than a second shows the progress window;
// the windows stay alive meanwhile. A failure leaves the slots as the sync left them (each
// with its old save or its new one) and shows one error box, until a sync gets through again
// (a sync the user asked for always says why); the next occasion tries again. What the
// engine tells the user comes in plain boxes, once each. While the game runs, this machine's
// record says which slot it plays.
class SyncRun {
public:
    static constexpr std::chrono::seconds EndOfRunLimit{10};

    SyncRun(RunState& run, RunSlots& slots, UserInterface& ui, WorkObserver& work);
    ~SyncRun();
    SyncRun(const SyncRun&) = delete;
    SyncRun& operator=(const SyncRun&) = delete;

    SyncOutcome Run(SyncOccasion occasion);
    // At start-up, after the rescue: the conflict copies of a synced program folder go into
    // their slots' histories (also with no place), then the sync.
    SyncOutcome AtStartUp();

    // Before the slot is launched: true, unless another machine says it plays the slot and the
    // user, asked, said No. A place that cannot be read asks nothing.
    [[nodiscard]] bool MayPlay(int slot);
    // The game plays the slot from now: the others are told, where the place can be reached.
    void Playing(int slot);
    // The game has ended: the sync when its save came into the slot, which also tells the
    // others that no slot is played; otherwise only that.
    void StoppedPlaying(bool saveCameBack);

    [[nodiscard]] const SyncChoice& Choice() const { return run_.sync; }
    // The place and this machine's name, from now on and in the settings file's own section.
    // Refused, with the user told why, for a place that is neither kind and for texts the
    // settings file cannot take.
    CommandOutcome Choose(const SyncChoice& choice);
    // How the others name this machine: its chosen name, else the system's.
    [[nodiscard]] std::string MachineName() const;
    [[nodiscard]] static std::string SystemsMachineName();
    // The remotes that rclone's configuration holds, for the user to choose from.
    [[nodiscard]] platform::Result<std::vector<std::string>> Remotes();
    // A folder may be the place unless it is the program's own or lies within it.
    [[nodiscard]] bool MayBePlace(const std::string& folder) const;
    // When a sync last got through, as the save times show a time; none before the first.
    [[nodiscard]] std::optional<std::string> LastSynced() const;

private:
    class Progress;

    // The place, opened once for the run (and again after a failure or a new choice).
    [[nodiscard]] platform::Result<Remote*> Place();
    [[nodiscard]] SyncEngine Engine(Remote& place) const;
    // rclone as this run runs it: its windows alive meanwhile, within the deadline.
    [[nodiscard]] RcloneSettings Rclone();
    [[nodiscard]] std::string SyncFolder() const;
    // While rclone runs: the windows stay alive, and the progress window shows after a second.
    void Meanwhile();
    void ShowFailure(SyncOccasion occasion, const platform::Error& error);
    void KeepConflictCopies();

    RunState& run_;
    RunSlots& slots_;
    UserInterface& ui_;
    WorkObserver& work_;
    std::unique_ptr<Remote> place_;
    std::string openedPlace_;
    Progress* progress_ = nullptr;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool failureShown_ = false;
    bool playing_ = false;  // this machine's record says it plays a slot
};
