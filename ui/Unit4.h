#pragma once

#include <string>

#include "ui/FolderTree.h"

class SlotKeeper;

// The import chooser: accepts only a folder that holds a save-file set.
class TForm4 : public FolderChooser {
    Q_OBJECT
public:
    explicit TForm4(const SlotKeeper& keeper, QWidget* parent = nullptr);

    QPushButton* Button1;  // "ＯＫ"
    QPushButton* Button2;  // "ｷｬﾝｾﾙ"

private:
    bool Acceptable() const override;

    const SlotKeeper& keeper_;
};
