#pragma once

#include <QAbstractTableModel>

class SlotKeeper;

// The keeper's eight slots as a table: one row a slot, slot 1 first, with its number, its
// name (or the mark of a free or damaged slot), its save time and its comment. A name or
// comment typed into a cell goes to the keeper, which may refuse it.
class SlotTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NumberCol, NameCol, SaveTimeCol, CommentCol, ColumnCount };

    explicit SlotTableModel(SlotKeeper& keeper, QObject* parent = nullptr);

    static int SlotOfRow(int row) { return row + 1; }
    static int RowOfSlot(int slot) { return slot - 1; }
    QModelIndex Cell(int slot, Column column) const { return index(RowOfSlot(slot), column); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The editing switch's rule: an edit may start on a cell outside the save-time column of
    // a slot that holds a save.
    bool Editable(const QModelIndex& index) const;

    // The keeper's slots changed: every cell shows them anew.
    void SlotsChanged();

signals:
    // A name or comment was typed, whether the keeper took it or not.
    void TextTyped(int slot);

private:
    SlotKeeper& keeper_;
};
