#pragma once

#include "ui/FolderTree.h"

// Where the game is not found: the user picks the Wine prefix that holds it in the folder
// tree of the other choosers, which opens on the home folder (where ~/.wine is). OK takes
// only a prefix whose registry holds the game.
class PrefixChooser : public FolderChooser {
    Q_OBJECT
public:
    explicit PrefixChooser(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Acceptable() const override;

    QPushButton* cancelButton_;
};
