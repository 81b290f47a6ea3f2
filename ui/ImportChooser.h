#pragma once

#include <string>

#include "ui/FolderTree.h"

class SlotKeeper;

// The import chooser: accepts only a folder that holds a save-file set.
class ImportChooser : public FolderChooser {
    Q_OBJECT
public:
    explicit ImportChooser(const SlotKeeper& keeper, QWidget* parent = nullptr);

private:
    bool Acceptable() const override;

    const SlotKeeper& keeper_;
    QPushButton* cancelButton_;
};
