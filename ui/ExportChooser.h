#pragma once

#include <string>

#include "ui/FolderTree.h"
#include "ui/OnFirstUse.h"

class SlotKeeper;
class NewFolderDialog;

// The export chooser: picks the folder that a save-file set is written to, and can make a
// new folder there through the new-folder dialog.
class ExportChooser : public FolderChooser {
    Q_OBJECT
public:
    ExportChooser(const SlotKeeper& keeper, OnFirstUse<NewFolderDialog>& newFolderDialog, QWidget* parent = nullptr);

private:
    bool Acceptable() const override;
    void MakeNewFolder();

    const SlotKeeper& keeper_;
    OnFirstUse<NewFolderDialog>& newFolderDialog_;
    QPushButton* newFolderButton_;
    QPushButton* cancelButton_;
};
