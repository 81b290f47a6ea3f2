#pragma once

#include <functional>
#include <string>

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include "ui/OnFirstUse.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QtUserInterface;
class RowMenu;
class SlotGrid;
class SlotTableModel;
class SlotKeeper;
class WorkView;
class ExportChooser;
class ImportChooser;
class AboutBox;
class SyncPlaceDialog;

// The main window: the slot grid, the start and exit buttons and the menu, a view of the
// run's state kept by the SlotKeeper. It shows the keeper's slot table in its grid and
// turns the user's actions into the keeper's commands.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The window's inside, below its menu bar.
    static constexpr QSize ClientSize{523, 265};

    // The dialogs of the menu commands, each made when first opened: the export and import
    // choosers, the sync's place and the About box.
    MainWindow(SlotKeeper& keeper, QtUserInterface& ui, WorkView& work, OnFirstUse<ExportChooser>& exportChooser,
               OnFirstUse<ImportChooser>& importChooser, OnFirstUse<SyncPlaceDialog>& syncPlaceDialog,
               OnFirstUse<AboutBox>& aboutBox);
    ~MainWindow() override;

    // The window's start, with the executable's path beside which the slots live: the
    // keeper's start-up. False when the program must end.
    bool Start(const std::string& executablePath);

    // The run is cut short from outside (a signal): what was typed is stored at once, a
    // chooser or dialog open outside a command ends as its cancel button would, and the
    // window closes as the exit button closes it. No store failure waits on a box from then
    // on; it goes to standard error.
    void EndRun();

    // As a launcher's wrapper the program ends with the launch cycle. Given a moment, the
    // window first comes back to the front and shows for that long the slot that the save
    // came back into (in Steam's game mode, where nothing else shows it).
    void ShowTheSlotBeforeTheEnd(int milliseconds);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartClicked();
    void ExportSet();
    void ImportSet();
    void SyncNow();
    void ChooseSyncPlace();
    void ShowAbout();
    void ShowHowTo();
    // A double-click on a slot's row or Ctrl+Enter: the question, then the launch.
    void AskToStart(int slot);
    // F6 and Ctrl+Tab: the grid, the start button and the exit button in turn, where Tab
    // stays in the grid.
    void MoveFocus(bool forward);
    // The slot commands of the keys and the row's menu.
    void DeleteRow(int row);
    void PasteRow(int row);
    // A command of the row's menu works on the row as a press on its number cell selects it.
    void SelectRowForCommand(int row);
    void OpenRowMenu(int row, const QPoint& globalPos, bool byKeyboard);
    // The slot's history in a window of its own, modal; a restore there shows in the grid.
    void ShowHistory(int row);
    // The slot shows what the keeper kept of the edit, which is stored at once.
    void GridEditEnded();

    // The keeper's slots changed: an open edit ends, and the grid shows them anew.
    void ShowTable();
    void UpdateCommands();
    // The keeper's long work (the game, a set being copied) began or ended. Meanwhile the
    // commands that move saves are off, and the keyboard focus stays where the user left
    // it; it is there again afterwards.
    void BusyChanged(bool busy);
    // Runs a command of the keeper; a close asked for while it worked happens at its end.
    void RunKeeperCommand(const std::function<void()>& command);
    // The launch cycle of the slot.
    void Launch(int slot);
    void EndAfterTheCycle();

    SlotKeeper& keeper_;
    QtUserInterface& ui_;
    OnFirstUse<ExportChooser>& exportChooser_;
    OnFirstUse<ImportChooser>& importChooser_;
    OnFirstUse<SyncPlaceDialog>& syncPlaceDialog_;
    OnFirstUse<AboutBox>& aboutBox_;
    bool closePending_ = false;
    bool endingUnseen_ = false;
    int endingShownMs_ = 0;
    // While typing goes on, what was typed is stored once a second at most.
    QTimer* storeTimer_;
    QPointer<QWidget> focusBeforeWork_;

    QFrame* topLine_;
    QGroupBox* hintBox_;
    QLabel* startHint_;
    QLabel* slotCommandsHint_;
    SlotTableModel* slotModel_;
    SlotGrid* slotGrid_;
    QPushButton* startButton_;
    QPushButton* exitButton_;
    QMenu* fileMenu_;
    QAction* exportAction_;
    QAction* importAction_;
    // Off while the keeper is busy; the sync also without a place to sync with.
    QAction* syncAction_;
    QAction* syncPlaceAction_;
    QAction* exitAction_;
    QMenu* helpMenu_;
    QAction* howToAction_;
    QAction* aboutAction_;
    RowMenu* rowMenu_;
    // The row's commands that move saves, off while the keeper is busy.
    QAction* pasteRowAction_;
    QAction* deleteRowAction_;
    // Off for a damaged slot, which has no history to show.
    QAction* historyRowAction_;
};
