#pragma once

#include <functional>
#include <string>

#include <QMainWindow>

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

// The main window: the slot grid, the start and exit buttons and the menu. It owns the
// run's state through the SlotKeeper and shows the keeper's slot table in its grid.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Runs the window's creation steps with the executable's path, beside which the
    // slots live.
    TForm1(SlotKeeper& keeper, QtUserInterface& ui, const std::string& executablePath);

    // False when the creation steps failed and the program must end.
    bool Created() const { return created_; }

    // The dialogs of the menu commands, made after this window.
    void SetDialogs(TForm2& export_, TForm4& import, TForm5& about);

    QFrame* Bevel1;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLabel* Label2;
    SlotGrid* SG1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QMenu* File1;
    QAction* Extract1;
    QAction* Include1;
    QAction* Exit1;
    QMenu* Help1;
    QAction* About1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate(const std::string& executablePath);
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
    void UpdateCommands();
    // Runs one of the keeper's long operations (the game, a set being copied). Until it
    // ends, the commands that move saves are refused, and a close waits for its end.
    void RunLongWork(const std::function<void()>& work);

    SlotKeeper& keeper_;
    QtUserInterface& ui_;
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    bool created_ = false;
    bool working_ = false;
    bool closePending_ = false;
    // The cell of the last mouse press on the grid.
    int ClickCol = 0;
    int ClickRow = 0;
};
