#pragma once

#include <string>

#include "ui/FolderTree.h"

// The import chooser: accepts only a folder that holds a save-file set.
class TForm4 : public FolderChooser {
    Q_OBJECT
public:
    explicit TForm4(std::string appDir, QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;

private:
    bool Acceptable() const override;
};
