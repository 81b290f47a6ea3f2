#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"

void SlotKeeper::Launch(int row)
{
    if (row < 1 || row > SlotCount || busy_)
        return;
    BusyScope busy(busy_);
    if (!SaveLastFile(row))
        return;

    // From here on every save the game folder held is also in a slot.
    const std::string gameSave = places_.GameSaveFile();
    const std::string slotSave = places_.SlotFile(row);
    std::string error;
    if (platform::FileExists(slotSave)) {
        if (!platform::CopyFileReplacing(slotSave, gameSave, &error)) {
            ui_.ShowError(messages::WithReason(messages::PutInPlaceFailed(row), error));
            return;
        }
    } else if (!platform::RemoveFile(gameSave, &error)) {
        ui_.ShowError(messages::WithReason(messages::ClearGameSaveFailed, error));
        return;
    }

    LaunchGame();
    BringSaveBack(row);
}

static const char* WineTroubleText(platform::StartTrouble trouble)
{
    switch (trouble) {
    case platform::StartTrouble::NoWine: return messages::NoWine;
    case platform::StartTrouble::No32BitWine: return messages::No32BitWine;
    case platform::StartTrouble::WineFailed: return messages::WineFailed;
    case platform::StartTrouble::None: break;
    }
    return "";
}

void SlotKeeper::LaunchGame()
{
    std::string error;
    auto trouble = platform::StartTrouble::None;
    const std::string gameSave = places_.GameSaveFile();
    const auto saveBefore = platform::LastWriteStamp(gameSave);
    const auto game = platform::StartProgram(places_.GameExe(), &error, &trouble);
    if (!game) {
        const std::string reason = trouble == platform::StartTrouble::None ? error : WineTroubleText(trouble);
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, reason));
        return;
    }
    ui_.WaitForExit(*game);
    // Wine that gave up at once wrote no save: the user learns why instead of seeing nothing.
    trouble = game->TroubleAtStart();
    if (trouble != platform::StartTrouble::None && platform::LastWriteStamp(gameSave) == saveBefore)
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, WineTroubleText(trouble)));
}

// Without a save in the game folder the player did not save: the slot keeps what it had.
void SlotKeeper::BringSaveBack(int row)
{
    const std::string gameSave = places_.GameSaveFile();
    const std::string slotSave = places_.SlotFile(row);
    if (!platform::FileExists(gameSave))
        return;

    std::string error;
    if (!platform::CopyFileReplacing(gameSave, slotSave, &error)) {
        // The game folder holds the only copy of the progress: it stays there.
        ui_.ShowError(messages::WithReason(messages::BringBackFailed(row), error));
        return;
    }
    platform::RemoveFile(gameSave, nullptr);

    SlotRow& slot = table_[row];
    if (slot.name == EmptyMark)
        slot.name.clear();
    slot.saveTime = SaveTimeText(slotSave);
    exportEnabled_ = true;
    ui_.SlotsChanged();
}
