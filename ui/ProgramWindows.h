#pragma once

#include <optional>

#include "core/SlotKeeper.h"
#include "ui/AboutBox.h"
#include "ui/EndSignals.h"
#include "ui/ExportChooser.h"
#include "ui/ImportChooser.h"
#include "ui/MainWindow.h"
#include "ui/NewFolderDialog.h"
#include "ui/OnFirstUse.h"
#include "ui/ProgressWindow.h"
#include "ui/QtUserInterface.h"
#include "ui/StoreAtExit.h"
#include "ui/SyncFolderChooser.h"
#include "ui/SyncPlaceDialog.h"
#include "ui/WorkView.h"

// The program's windows and the keeper they show, wired once for main() and the tests alike.
// The core's user interface comes first: the entry checks show their boxes through it before
// any window exists, and a main window made before them would be found as the running copy's.
struct ProgramWindows {
    // The keeper and its windows: the main window made at once, the others on first use,
    // each declared after what it uses, so that it goes before it.
    struct OverKeeper {
        OverKeeper(QtUserInterface& ui, WorkView& work)
            : keeper(ui, work), mainWindow(keeper, ui, work, exportChooser, importChooser, syncPlaceDialog, aboutBox)
        {
            QObject::connect(&endSignals, &EndSignals::Arrived, &mainWindow, &MainWindow::EndRun);
        }

        SlotKeeper keeper;
        StoreAtExit storeAtExit{keeper};
        OnFirstUse<NewFolderDialog> newFolderDialog;
        OnFirstUse<ExportChooser> exportChooser{keeper, newFolderDialog};
        OnFirstUse<ImportChooser> importChooser{keeper};
        OnFirstUse<SyncFolderChooser> syncFolderChooser{keeper};
        OnFirstUse<SyncPlaceDialog> syncPlaceDialog{keeper, syncFolderChooser};
        OnFirstUse<AboutBox> aboutBox{keeper.Where(), keeper.Sync()};
        MainWindow mainWindow;
        EndSignals endSignals;
    };

    // Makes the keeper and its windows; MainWindow::Start runs the start-up.
    OverKeeper& Open() { return windows.emplace(ui, work); }

    OnFirstUse<ProgressWindow> progressWindow;
    QtUserInterface ui;
    WorkView work{progressWindow};
    std::optional<OverKeeper> windows;
};
