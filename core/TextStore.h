#pragma once

#include <vector>

#include "core/RunState.h"
#include "core/SettingsFile.h"
#include "platform/Error.h"
#include "platform/Result.h"

class UserInterface;

// The slots' names and comments on their way into a settings file: all eight slots' at a
// time, as the Windows program stored them (a free slot's as empty texts, a damaged slot's
// as they came).
class TextStore {
public:
    TextStore(RunState& run, UserInterface& ui) : run_(run), ui_(ui) {}

    // What the settings file held when the slots were loaded from it now counts as stored.
    // A file that was not read whole is stored into only once the user changed something.
    void Loaded(bool readWhole);
    // The names and comments typed since the last load count as stored: they give way to
    // what replaces the settings file.
    void Abandon() { stored_ = Entries(); }

    // Stores the names and comments that changed since the last load or store, at once: when
    // an edit ends, while typing goes on, when the run is cut short. A failure shows once
    // until a store succeeds again. Nothing is stored while a set is copied.
    void StoreChanges();
    // The same where nothing can be shown any more: the failure is the caller's to report.
    [[nodiscard]] platform::Result<void> StoreChangesUnseen();
    // The run's end: stores into a file not read whole only what changed.
    [[nodiscard]] platform::Result<void> StoreAtEnd();
    // All eight slots' names and comments into the file.
    [[nodiscard]] platform::Result<void> StoreInto(const SettingsFile& file) const;

    // "<file> に書き込めません", with the system's reason below it, in a box or as a text.
    void ShowFailure(const SettingsFile& file, const platform::Error& error);
    [[nodiscard]] std::string FailureText(const SettingsFile& file, const platform::Error& error) const;

private:
    [[nodiscard]] std::vector<SettingsFile::Entry> Entries() const;

    RunState& run_;
    UserInterface& ui_;
    std::vector<SettingsFile::Entry> stored_;  // as the file holds them
    bool readWhole_ = true;
    bool failureShown_ = false;
};
