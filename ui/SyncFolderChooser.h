#pragma once

#include <optional>
#include <string>

#include "ui/FolderTree.h"

class SlotKeeper;

// The chooser of a folder as the sync's place (one that another program keeps in step, a USB
// stick): any folder but the program's own.
class SyncFolderChooser : public FolderChooser {
    Q_OBJECT
public:
    explicit SyncFolderChooser(const SlotKeeper& keeper, QWidget* parent = nullptr);

    // Shows the chooser on the folder, when there is one; the folder chosen, or none.
    [[nodiscard]] std::optional<std::string> Choose(const std::string& folder);

private:
    bool Acceptable() const override;

    const SlotKeeper& keeper_;
    QPushButton* cancelButton_;
};
