#pragma once

#include <string>

#include <QDialog>
#include <QTreeView>

struct Places;
class FolderModel;
class QLabel;
class QPushButton;

// The folders of the computer as a tree: one computer node on top, opened, with the drives
// (on Linux the root "/", the home folder and the Wine prefix's drives) below it and their folders, hidden ones included, sorted by name.
// Folders are read when they are first opened or named and again on Refresh.
class FolderTree : public QTreeView {
    Q_OBJECT
public:
    // Its drives beside the system's are those of the places' Wine prefix (and home).
    explicit FolderTree(const Places& places, QWidget* parent = nullptr);

    // Reads the whole tree again, keeping the open folders, the selection and the scroll
    // position. Reselecting reports the change; a selected folder that is gone leaves
    // nothing selected and reports the empty folder name.
    void Refresh();
    // Opens the tree down to the folder and selects it; the empty path selects the computer
    // node. A folder made after its parent was read is added. False when there is no such
    // folder; the selection stays as it was then.
    bool SelectFolder(const std::string& path);

signals:
    // The selected folder's full path without a trailing separator (a root keeps it); empty
    // for the computer node and when nothing is selected.
    void Change(const std::string& FolderName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectionChanged();

    FolderModel* model_;
};

// The frame that both folder choosers share: the F5 hint, the chosen folder shortened, the
// tree, Esc as the cancel button, and Enter only on the focused button.
class FolderChooser : public QDialog {
    Q_OBJECT
public:
    // The folder selected in the tree; what the dialog's user takes after OK.
    std::string ChosenFolder;

protected:
    FolderChooser(const QString& caption, const Places& places, QWidget* parent);

    // A 75 x 25 button in the bottom row.
    QPushButton* AddButton(const char* objectName, const QString& text, int left);
    // Called after each change of the chosen folder: whether OK may take it.
    virtual bool Acceptable() const = 0;

    void keyPressEvent(QKeyEvent* event) override;

    FolderTree* tree_;
    QPushButton* ok_ = nullptr;

private:
    void FolderChanged(const std::string& folder);
    // F5 reads the tree again and selects the chosen folder once more.
    void Refresh();

    QLabel* refreshHint_;
    QLabel* folderCaption_;
    QLabel* chosenFolderLabel_;
};
