/*
 * Syncs the slots with the place in run_.sync and tells the other machines which slot is being
 * played. Run, MayPlay, Playing and StoppedPlaying share one path: a Progress on the stack is lent
 * to progress_, Place opens or reuses the remote, and a fresh Engine works on it. While rclone
 * runs, its callback enters Meanwhile, which moves the progress window and dispatches messages, so
 * other commands can arrive in the middle; run_.busy makes Run and Choose turn back. failureShown_
 * and playing_ last from one occasion to the next, while progress_ and deadline_ are set only
 * during a call.
 */
#include "core/SyncRun.h"

#include "core/Busy.h"
#include "core/ConflictCopies.h"
#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/RunSlots.h"
#include "core/SaveTime.h"
#include "core/UserInterface.h"
#include "core/WholeNumber.h"
#include "core/WorkObserver.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/SyncPlace.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/ThisMachine.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr auto ProgressAfter = std::chrono::seconds(1);
// The full bar. Reached shows a step as its enum value plus one, so a step of value 7 already
// fills it; a longer SyncStep needs a larger number here.
constexpr int ProgressSteps = 8;
// Beside the sync's own state, never in the settings file that a set carries.
constexpr const char* LastSyncName = "last-sync.txt";
constexpr std::string_view LastSyncHead = "QuilPik last sync 1\n";

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Takes spaces and tabs off both ends and keeps those within: for " a b " first is 1 and the last
// is 3, so 3 characters, "a b", remain. Text of nothing but blanks becomes empty, which the
// callers take as not set.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The progress window, once the work has taken a second: a step of its bar for each step of
// the sync, the last one at the end.
class SyncRun::Progress : public SyncProgress {
public:
    explicit Progress(WorkObserver& work) : work_(work), start_(Clock::now()) {}
    // Work that ended before the window was shown leaves nothing to undo, and the user sees no
    // flicker of a window. Otherwise the bar is filled first, also when the sync failed.
    ~Progress()
    {
        if (!shown_)
            return;
        work_.SetProgress(ProgressSteps);
        work_.EndWaitCursor();
        work_.HideProgress();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Reached(SyncStep step) override
    {
        step_ = static_cast<int>(step) + 1;
        Tick();
    }
    void Tick()
    {
        if (!shown_ && Clock::now() - start_ >= ProgressAfter) {
            shown_ = true;
            work_.BeginWaitCursor();
            work_.SetProgress(0);
            work_.ShowProgress();
        }
        // Steps reached before the window was shown are caught up here: with step_ at 3 when the
        // second is over, the bar is set to 0 and then at once to 3. Ticks within the same step
        // leave the bar alone.
        if (shown_ && shownStep_ != step_) {
            shownStep_ = step_;
            work_.SetProgress(step_);
        }
    }

private:
    WorkObserver& work_;
    Clock::time_point start_;
    bool shown_ = false;
    int step_ = 0;
    int shownStep_ = 0;
};

SyncRun::SyncRun(RunState& run, RunSlots& slots, UserInterface& ui, WorkObserver& work)
    : run_(run), slots_(slots), ui_(ui), work_(work)
{
}

SyncRun::~SyncRun() = default;

std::string SyncRun::SyncFolder() const
{
    // Joined without a separator, so dataFolder has to end in one.
    return run_.places.dataFolder + "sync";
}

std::string SyncRun::MachineName() const
{
    const std::string chosen = Trimmed(run_.sync.machineName);
    // A name that is too long is not cut but gives way to the system's name, as a blank one does.
    return chosen.empty() || chosen.size() > MaxMachineNameBytes ? SystemsMachineName() : chosen;
}

std::string SyncRun::SystemsMachineName()
{
    return platform::MachineName();
}

RcloneSettings SyncRun::Rclone()
{
    RcloneSettings rclone;
    rclone.meanwhile = [this] { Meanwhile(); };
    // Asked for through a callback instead of handed over as a value, because the opened place
    // outlives a single sync: one opened at start-up must still meet the deadline that Run sets at
    // the end of the run, and must have none after it is reset.
    rclone.deadline = [this] { return deadline_; };
    return rclone;
}

platform::Result<std::vector<std::string>> SyncRun::Remotes()
{
    return RcloneRemotes(Rclone());
}

bool SyncRun::MayBePlace(const std::string& folder) const
{
    // The separator makes the program's folder match itself and keeps a neighbour with a longer
    // name apart: with a data folder of "/a/q/", "/a/q" becomes "/a/q/" and is refused, while
    // "/a/q2" becomes "/a/q2/" and is allowed.
    return !folder.empty() && !WithSlash(folder).starts_with(run_.places.dataFolder);
}

// The identity is this machine's and this program folder's: a folder copied beside the first
// on the same machine is another machine to the others, as one on another machine is.
SyncEngine SyncRun::Engine(Remote& place) const
{
    return SyncEngine(place, {SyncFolder(), MachineName(), platform::MachineMark() + "\n" + run_.places.dataFolder, {}});
}

// The pointer belongs to place_ and is good only until the next reset: by a failed sync, a new
// choice, or a call here after the place's name changed. Callers use it at once and do not keep
// it. When opening fails place_ stays empty, so the next call tries again.
platform::Result<Remote*> SyncRun::Place()
{
    if (place_ && openedPlace_ == run_.sync.place)
        return place_.get();
    place_.reset();
    auto opened = OpenPlace(run_.sync.place, Rclone(), SyncFolder() + platform::PathSeparator + "rclone");
    if (!opened)
        return opened.error();
    place_ = std::move(*opened);
    openedPlace_ = run_.sync.place;
    return place_.get();
}

void SyncRun::Meanwhile()
{
    // No progress is lent while Remotes asks rclone for its list; the messages are dispatched all
    // the same.
    if (progress_)
        progress_->Tick();
    work_.DispatchPendingMessages();
}

void SyncRun::KeepConflictCopies()
{
    for (const KeptConflictCopy& copy : ::KeepConflictCopies(run_))
        ui_.ShowPlain(messages::ConflictCopyKept(copy.slot, copy.name.device, FormatSaveTime(copy.name.made, run_.timeFormat)));
}

SyncOutcome SyncRun::AtStartUp()
{
    if (run_.sync.place.empty()) {
        KeepConflictCopies();
        return {};
    }
    return Run(SyncOccasion::StartUp);
}

SyncOutcome SyncRun::Run(SyncOccasion occasion)
{
    SyncOutcome outcome;
    if (run_.sync.place.empty())
        return outcome;
    if (run_.busy) {
        outcome.what = SyncOutcome::What::NotNow;
        return outcome;
    }
    {
        BusyScope busy(run_, work_);
        KeepConflictCopies();
        // Made after the conflict copies are kept, so that the time the user spends reading their
        // boxes does not count towards the second. The end of this block hides the window before a
        // failure or a notice is shown.
        Progress progress(work_);
        progress_ = &progress;
        // Set before the place is opened, so that opening it counts against the limit too.
        if (occasion == SyncOccasion::EndOfRun)
            deadline_ = Clock::now() + EndOfRunLimit;
        auto place = Place();
        if (place)
            outcome.report = Engine(**place).Sync(slots_, &progress);
        else
            outcome.report.failure = place.error();
        deadline_.reset();
        // Cleared while the object still lives; a later Meanwhile would otherwise tick a Progress
        // that is gone.
        progress_ = nullptr;
    }
    if (outcome.report.failure) {
        outcome.what = SyncOutcome::What::Failed;
        // rclone installed, a login renewed or a stick plugged in meanwhile: the place is
        // looked at afresh next time.
        place_.reset();
        ShowFailure(occasion, *outcome.report.failure);
    } else {
        outcome.what = SyncOutcome::What::Synced;
        failureShown_ = false;
        // A sync that got through has also taken back the record of a played slot, so
        // StoppedPlaying has nothing left to publish.
        playing_ = false;
        platform::IgnoreFailure(platform::WriteWholeFile(SyncFolder() + platform::PathSeparator + LastSyncName,
                                                         std::string(LastSyncHead) + std::to_string(Now()) + "\n"),
                                "the About box says the sync before");
    }
    for (const std::string& notice : outcome.report.notices)
        ui_.ShowPlain(notice);
    return outcome;
}

// A place that stays down shows its failure once, not at every command: the user learns of
// it again when a sync got through in between, or when asking for one.
void SyncRun::ShowFailure(SyncOccasion occasion, const platform::Error& error)
{
    if (occasion != SyncOccasion::Asked && failureShown_)
        return;
    failureShown_ = true;
    ui_.ShowError(messages::WithReason(messages::SyncFailed, ErrorReason(error)));
}

bool SyncRun::MayPlay(int slot)
{
    if (run_.sync.place.empty())
        return true;
    platform::Result<std::vector<PlayedElsewhere>> playing = std::vector<PlayedElsewhere>();
    {
        Progress progress(work_);
        progress_ = &progress;
        auto place = Place();
        playing = place ? Engine(**place).OthersPlaying() : platform::Result<std::vector<PlayedElsewhere>>(place.error());
        progress_ = nullptr;
    }
    // The game is played all the same when the place cannot say: the sync after it tells why.
    if (!playing)
        return true;
    for (const PlayedElsewhere& other : *playing) {
        if (other.inUse.slot != slot)
            continue;
        // Since today at its time, else since a day of its own (a record that its machine left
        // when it stopped while the game ran).
        const auto since = platform::LocalTimeAt(other.inUse.since);
        const auto today = platform::LocalTimeAt(Now());
        // The bare seconds stand in when the system cannot turn them into a local time.
        std::string sinceText = std::to_string(other.inUse.since);
        if (since)
            sinceText = today && today->year == since->year && today->month == since->month && today->day == since->day
                            ? FormatShortTime(*since, run_.timeFormat)
                            : FormatSaveTime(*since, run_.timeFormat);
        // The first record for this slot decides: if two other machines play it, the user is asked
        // about one of them only.
        return ui_.Confirm(messages::PlayedElsewhereQuestion(slot, other.machine, sinceText));
    }
    return true;
}

void SyncRun::Playing(int slot)
{
    if (run_.sync.place.empty())
        return;
    Progress progress(work_);
    progress_ = &progress;
    auto place = Place();
    // True only when the record reached the place. A failure here is not shown, and the game goes
    // on.
    playing_ = place && Engine(**place).PublishInUse(InUse{slot, Now()});
    progress_ = nullptr;
}

void SyncRun::StoppedPlaying(bool saveCameBack)
{
    if (saveCameBack) {
        Run(SyncOccasion::SlotsChanged);
        return;
    }
    if (!playing_ || run_.busy || run_.sync.place.empty())
        return;
    BusyScope busy(run_, work_);
    Progress progress(work_);
    progress_ = &progress;
    auto place = Place();
    // Stays true when the record could not be taken back, so that a later call tries again.
    playing_ = !(place && Engine(**place).PublishInUse(std::nullopt));
    progress_ = nullptr;
}

// Checks everything before it writes, and changes run_.sync only after the file was written, so a
// refusal or a failed write leaves the former choice in force. The kind check lets an empty place
// by, since having no place is how the sync is turned off.
CommandOutcome SyncRun::Choose(const SyncChoice& choice)
{
    if (run_.busy)
        return CommandOutcome::Refused;
    const SyncChoice chosen{Trimmed(choice.place), Trimmed(choice.machineName)};
    if (!chosen.place.empty() && KindOfPlace(chosen.place) == PlaceKind::Neither) {
        ui_.ShowError(messages::NotASyncPlace);
        return CommandOutcome::Refused;
    }
    // The place's files would land among the slots and their histories.
    if (KindOfPlace(chosen.place) == PlaceKind::Folder && !MayBePlace(chosen.place)) {
        ui_.ShowError(messages::PlaceInProgramFolder);
        return CommandOutcome::Refused;
    }
    if (CheckStorable(chosen.place) != TextRefusal::None || CheckStorable(chosen.machineName) != TextRefusal::None) {
        ui_.ShowError(messages::UnstorableSyncText);
        return CommandOutcome::Refused;
    }
    if (chosen.machineName.size() > MaxMachineNameBytes) {
        ui_.ShowError(messages::MachineNameTooLong);
        return CommandOutcome::Refused;
    }
    // The entries hold code page 932 bytes for the settings file, while run_.sync keeps the UTF-8
    // text.
    const std::vector<SettingsFile::Entry> entries = {
        {OwnSection, SyncToKey, platform::Cp932FromUtf8(chosen.place).value_or(std::string())},
        {OwnSection, DeviceNameKey, platform::Cp932FromUtf8(chosen.machineName).value_or(std::string())}};
    if (const auto stored = run_.settings.WriteStrings(entries); !stored) {
        ui_.ShowError(messages::WithReason(messages::CannotWrite(run_.settings.Path()), ErrorReason(stored.error())));
        return CommandOutcome::Failed;
    }
    run_.sync = chosen;
    // An import keeps the choice, as it keeps the rest of the section.
    for (const SettingsFile::Entry& entry : entries) {
        for (SettingsFile::Entry& own : run_.ownSettings) {
            if (own.section == entry.section && own.key == entry.key)
                own = entry;
        }
    }
    // Choosing the same place again also opens it afresh, which comparing openedPlace_ alone would
    // not do. Its first failure is then shown, even if the former choice had already shown one.
    place_.reset();
    failureShown_ = false;
    return CommandOutcome::Done;
}

std::optional<std::string> SyncRun::LastSynced() const
{
    // Without a data folder the path would be a relative "sync", looked up in whatever folder is
    // current.
    if (run_.places.dataFolder.empty())
        return std::nullopt;
    const auto content = platform::ReadWholeFile(SyncFolder() + platform::PathSeparator + LastSyncName);
    std::int64_t seconds = 0;
    // Takes exactly what Run writes: the head, the seconds and a line end. With the 20 bytes of
    // the head and "1700000000\n" the content is 31 bytes, and 31 - 20 - 1 leaves the 10 digits.
    // For a file of the head alone the count wraps round to the largest size, which substr cuts
    // down to an empty text.
    if (!content || !content->starts_with(LastSyncHead) || !content->ends_with('\n') ||
        !ParseWhole(std::string_view(*content).substr(LastSyncHead.size(), content->size() - LastSyncHead.size() - 1),
                    seconds))
        return std::nullopt;
    const auto at = platform::LocalTimeAt(seconds);
    if (!at)
        return std::nullopt;
    return FormatSaveTime(*at, run_.timeFormat);
}
