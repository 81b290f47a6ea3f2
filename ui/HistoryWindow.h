#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

#include "core/SlotHistory.h"

class LaidOutTextDelegate;
class QLabel;
class QPushButton;
class SlotKeeper;
class VersionList;

// The history of one slot: every version that left it, newest first, with the commands that
// restore a version and protect it from being removed to make room. Made for each opening.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    // The list's columns.
    enum Column { KeptCol, SaveTimeCol, LeftCol, NameCol, CommentCol, SizeCol, ColumnCount };

    HistoryWindow(SlotKeeper& keeper, int row, QWidget* parent);

    // A size as the list shows it: bytes below 1 KB, else KB, MB or GB (of 1024).
    static QString SizeText(std::uint64_t bytes);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the history again; the line of that version, if it is still there, becomes the
    // current one, else the newest.
    void ShowVersions(const std::string& currentId);
    void FitColumns();
    int HeightForLines(int lines) const;
    void UpdateCommands();
    // The version of the current line; null when the list is empty.
    const SlotVersion* CurrentVersion() const;
    void Restore();
    void SetKept(bool kept);

    SlotKeeper& keeper_;
    int row_;
    std::vector<SlotVersion> versions_;
    VersionList* list_;
    QLabel* emptyLine_;
    LaidOutTextDelegate* texts_;
    QPushButton* restoreButton_;
    QPushButton* keepButton_;
    QPushButton* closeButton_;
};
