#pragma once

#include <string>

#include <gtest/gtest.h>

#include "ScriptedWindows.h"
#include "core/SaveTime.h"
#include "core/SlotKeeper.h"
#include "support/GameAndSlots.h"
#include "support/GameInstall.h"

// The slot in the slot clipboard; 0 when nothing is copied.
inline int CopiedSlotNumber(const SlotKeeper& keeper)
{
    return keeper.Clipboard() ? keeper.Clipboard()->slot : 0;
}

// The game and the program's folder of GameAndSlots, and a SlotKeeper that talks to
// scripted windows.
class SlotsTest : public ::testing::Test, public GameAndSlots {
protected:
    SlotsTest();

    // The stand-in game is built with Qt, which a build may leave out.
    static bool StandInGameBuilt();
    // Runs the main window's creation steps.
    void Start();
    // The trash that the program's commands put saves into: one for the whole test process
    // (the system reads where it is once a process), in a folder of its own, never the
    // user's. The folder that holds $HOME and $XDG_DATA_HOME.
    static const std::string& TrashHome();
    // The trash of files on the same volume as TrashHome().
    static std::string HomeTrash() { return TrashHome() + "/data/Trash"; }

    ScriptedWindows windows;
    SlotKeeper keeper{windows, windows};
};
