#include "ui/SlotTableModel.h"

#include "core/SlotKeeper.h"

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

SlotTableModel::SlotTableModel(SlotKeeper& keeper, QObject* parent) : QAbstractTableModel(parent), keeper_(keeper) {}

int SlotTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : SlotCount;
}

int SlotTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The number column shows the slot's number in full-width digits.
QVariant SlotTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int slot = SlotOfRow(index.row());
    if (index.column() == NumberCol)
        return QString(QChar(u'０' + slot));
    const SlotRow row = keeper_.Row(slot);
    switch (index.column()) {
    case NameCol:
        return Text(row.name);
    case SaveTimeCol:
        return Text(row.saveTime);
    case CommentCol:
        return Text(row.comment);
    default:
        return {};
    }
}

// The rows' headers are never drawn; screen readers name the rows and columns by them. The
// number column's header is drawn empty and named for them alone.
QVariant SlotTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString::number(SlotOfRow(section))) : QVariant();
    if (role == Qt::AccessibleTextRole && section == NumberCol)
        return QStringLiteral("番号");
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameCol:
        return QStringLiteral("プレーヤ名");
    case SaveTimeCol:
        return QStringLiteral("保存時刻");
    case CommentCol:
        return QStringLiteral("コメント");
    default:
        return QString();
    }
}

// The number cells are fixed: never current, selected or edited. The grid switches editing
// on and off itself, so every slot cell may hold an editor.
Qt::ItemFlags SlotTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == NumberCol)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool SlotTableModel::Editable(const QModelIndex& index) const
{
    return index.isValid() && index.column() != SaveTimeCol && keeper_.Slots()[SlotOfRow(index.row())].Occupied();
}

// A text the keeper refuses stays in the open editor until the edit ends; the cell then shows
// the slot as the keeper keeps it.
bool SlotTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole ||
        (index.column() != NameCol && index.column() != CommentCol))
        return false;
    const int slot = SlotOfRow(index.row());
    const std::string text = value.toString().toStdString();
    const TextRefusal refusal =
        index.column() == NameCol ? keeper_.SetName(slot, text) : keeper_.SetComment(slot, text);
    if (refusal == TextRefusal::None)
        emit dataChanged(index, index);
    emit TextTyped(slot);
    return refusal == TextRefusal::None;
}

void SlotTableModel::SlotsChanged()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
