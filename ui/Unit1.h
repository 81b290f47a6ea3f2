#pragma once

#include <functional>
#include <string>

#include <QMainWindow>

#include "ui/OnFirstUse.h"

class QAction;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QtUserInterface;
class SlotGrid;
class SlotKeeper;
class TForm2;
class TForm4;
class TForm5;

// The main window: the slot grid, the start and exit buttons and the menu, a view of the
// run's state kept by the SlotKeeper. It shows the keeper's slot table in its grid and
// turns the user's actions into the keeper's commands.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The dialogs of the menu commands, each made when first opened: the export and import
    // choosers and the About box.
    TForm1(SlotKeeper& keeper, QtUserInterface& ui, OnFirstUse<TForm2>& form2, OnFirstUse<TForm4>& form4,
           OnFirstUse<TForm5>& form5);
    ~TForm1() override;

    // The window's creation steps, with the executable's path beside which the slots live:
    // the grid's fixed texts, then the keeper's start-up. False when the program must end.
    bool FormCreate(const std::string& executablePath);

    QFrame* Bevel1;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    SlotGrid* SG1;
    QPushButton* BitBtn1;  // the start button, "Quilの世界に入る"
    QPushButton* BitBtn2;  // the exit button, "現実に帰る"
    QMenu* File1;
    QAction* Extract1;
    QAction* Include1;
    QAction* Exit1;
    QMenu* Help1;
    QAction* About1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormDestroy();

    void BitBtn1Click();
    void Exit1Click();
    void Extract1Click();
    void Include1Click();
    void About1Click();
    void SG1MouseMove(const QMouseEvent& event);
    void SG1MouseDown(const QMouseEvent& event);
    void SG1DblClick();
    bool SG1KeyDown(const QKeyEvent& event);
    void SG1CellEdited(int col, int row);

    // In-place editing is on for a cell outside the save-time column of an occupied row.
    bool EditableCell(int col, int row) const;
    void ShowTable();
    void ShowRow(int slot);
    void UpdateCommands();
    // Runs one of the keeper's long operations (the game, a set being copied). Until it
    // ends, the commands that move saves are refused, and a close waits for its end. The
    // keyboard focus stays where the user left it and is there again afterwards.
    void RunLongWork(const std::function<void()>& work);

    SlotKeeper& keeper_;
    QtUserInterface& ui_;
    OnFirstUse<TForm2>& Form2;
    OnFirstUse<TForm4>& Form4;
    OnFirstUse<TForm5>& Form5;
    bool working_ = false;
    bool closePending_ = false;
    // The cell of the last mouse press on the grid.
    int ClickCol = 0;
    int ClickRow = 0;
};
