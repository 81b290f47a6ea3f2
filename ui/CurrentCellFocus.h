#pragma once

class QAbstractItemView;

// Tells a screen reader that the focus is on the view's current cell, once the events of the
// focus coming to the view have gone out: those name only the view, where a table's or a
// list's own current cell is told only when it moves.
void TellFocusOnCurrentCell(QAbstractItemView& view);
