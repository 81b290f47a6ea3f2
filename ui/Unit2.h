#pragma once

#include <string>

#include "ui/FolderTree.h"

class TForm3;

// The export chooser: picks the folder that a save-file set is written to, and can make a
// new folder there through the new-folder dialog.
class TForm2 : public FolderChooser {
    Q_OBJECT
public:
    explicit TForm2(std::string appDir, QWidget* parent = nullptr);

    // The new-folder dialog is created after this window; the create button needs it.
    void SetNewFolderDialog(TForm3& form3);

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

private:
    bool Acceptable() const override;
    void Button1Click();

    TForm3* form3_ = nullptr;
};
