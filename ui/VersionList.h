#pragma once

#include <QTreeWidget>

// The history window's list: one line a version, one current at a time, never edited. Its
// focus and its window's activation change how the current and the selected lines look, and
// the frame around the list, where an item view would draw all of itself again, its header
// too: only those parts are drawn again. A palette whose inactive colours differ from the
// active ones changes every line, and then the whole list is drawn. The selection's colours
// are the list's own, so that the current line reads on every system's selection.
class VersionList : public QTreeWidget {
public:
    explicit VersionList(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateFocusParts();
};
