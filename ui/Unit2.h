#pragma once

#include <string>

#include "ui/FolderTree.h"
#include "ui/OnFirstUse.h"

class SlotKeeper;
class TForm3;

// The export chooser: picks the folder that a save-file set is written to, and can make a
// new folder there through the new-folder dialog.
class TForm2 : public FolderChooser {
    Q_OBJECT
public:
    TForm2(const SlotKeeper& keeper, OnFirstUse<TForm3>& form3, QWidget* parent = nullptr);

    QPushButton* Button1;  // makes a new folder, "ﾌｫﾙﾀﾞ作成"
    QPushButton* Button2;  // "ＯＫ"
    QPushButton* Button3;  // "ｷｬﾝｾﾙ"

private:
    bool Acceptable() const override;
    void Button1Click();

    const SlotKeeper& keeper_;
    OnFirstUse<TForm3>& Form3;
};
