#include "ui/HistoryWindow.h"

#include <algorithm>

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "ui/CurrentCellFocus.h"
#include "ui/LaidOutTextDelegate.h"
#include "ui/ProgramIcon.h"
#include "ui/VersionList.h"
#include "ui/WidgetNames.h"

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// When the version left its slot, and why.
QString LeftText(const SlotVersion& version)
{
    const QString reason = Text(messages::LeaveReasonText(version.reason, version.machine));
    return version.leftAt.empty() ? reason : Text(version.leftAt) + QLatin1Char(' ') + reason;
}

}  // namespace

HistoryWindow::HistoryWindow(SlotKeeper& keeper, int row, QWidget* parent)
    : QDialog(parent), keeper_(keeper), row_(row)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("セーブファイル %1番の履歴").arg(row));
    setWindowIcon(ProgramIcon());

    list_ = new VersionList(this);
    list_->setObjectName(widget_names::HistoryList);
    list_->setAccessibleName(QStringLiteral("履歴"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({QStringLiteral("保護"), QStringLiteral("保存時刻"), QStringLiteral("置き換え"),
                            QStringLiteral("プレーヤ名"), QStringLiteral("コメント"), QStringLiteral("サイズ")});
    texts_ = new LaidOutTextDelegate(list_);
    list_->setItemDelegate(texts_);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(CommentCol, QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    restoreButton_ = new QPushButton(QStringLiteral("この版に戻す(&R)"), this);
    restoreButton_->setObjectName(widget_names::RestoreButton);
    restoreButton_->setAccessibleName(QStringLiteral("この版に戻す"));
    // Enter on a line restores it.
    restoreButton_->setDefault(true);
    keepButton_ = new QPushButton(QStringLiteral("保護(&P)"), this);
    keepButton_->setObjectName(widget_names::KeepButton);
    keepButton_->setAccessibleName(QStringLiteral("保護"));
    keepButton_->setCheckable(true);
    // Pressed by its key or the mouse, it leaves the focus on the list: the user hears and
    // sees the line it marked, and Enter there restores that line.
    keepButton_->setFocusPolicy(Qt::TabFocus);
    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(widget_names::CloseButton);
    closeButton_->setAccessibleName(QStringLiteral("閉じる"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton_);
    buttons->addWidget(keepButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    restoreButton_->setToolTip(QStringLiteral("選んだ版に戻します（Enter、Alt+R）"));
    keepButton_->setToolTip(QStringLiteral("選んだ版を保護します。もう一度で解除します（Alt+P）"));
    closeButton_->setToolTip(QStringLiteral("閉じます（Esc）"));
    for (QPushButton* button : {restoreButton_, keepButton_, closeButton_})
        button->installEventFilter(this);
    list_->installEventFilter(this);
    // What an empty list shows in its first line, and what a screen reader says of it.
    emptyLine_ = new QLabel(QStringLiteral("履歴はありません"), list_->viewport());
    emptyLine_->setForegroundRole(QPalette::Text);
    emptyLine_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyLine_->adjustSize();
    emptyLine_->move(list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1, 0);

    connect(restoreButton_, &QPushButton::clicked, this, &HistoryWindow::Restore);
    connect(keepButton_, &QPushButton::clicked, this, &HistoryWindow::SetKept);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, &HistoryWindow::UpdateCommands);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (restoreButton_->isEnabled())
            Restore();
    });

    ShowVersions({});
    list_->setFocus();

    // On a small screen, or one that Steam's game mode scales the windows up on, no wider than it.
    resize(std::min(720, screen()->availableGeometry().width()), HeightForLines(HistoryLimits().versions));
    if (parent)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), parent->geometry()));
}

// The height that shows that many lines without scrolling, with the list's frame and header
// and the buttons and margins around it; on a small screen no more than most of its height.
int HistoryWindow::HeightForLines(int lines) const
{
    const int lineHeight = list_->topLevelItemCount() > 0 ? list_->sizeHintForRow(0) : list_->fontMetrics().height();
    const int listHeight = 2 * list_->frameWidth() + list_->header()->sizeHint().height() + lines * lineHeight;
    const int height = layout()->sizeHint().height() - list_->sizeHint().height() + listHeight;
    return std::min(height, screen()->availableGeometry().height() * 9 / 10);
}

QString HistoryWindow::SizeText(std::uint64_t bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 バイト").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', value < 10 ? 1 : 0) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

// The list is refilled unheard: an empty list on the way would disable the buttons, and a
// disabled button hands its focus on, to 閉じる, where the next Space would close the window.
void HistoryWindow::ShowVersions(const std::string& currentId)
{
    const QSignalBlocker quiet(list_);
    versions_ = keeper_.History().Versions(row_);
    list_->clear();
    // Made whole before they go in, and the columns fitted before the list lays them out.
    QList<QTreeWidgetItem*> lines;
    QTreeWidgetItem* current = nullptr;
    for (const SlotVersion& version : versions_) {
        auto* item = new QTreeWidgetItem;
        item->setText(KeptCol, version.kept ? QStringLiteral("＊") : QString());
        // A screen reader says what the mark means.
        item->setData(KeptCol, Qt::AccessibleTextRole, version.kept ? QStringLiteral("保護") : QString());
        item->setTextAlignment(KeptCol, Qt::AlignCenter);
        item->setText(SaveTimeCol, Text(version.saveTime));
        item->setText(LeftCol, LeftText(version));
        item->setText(NameCol, Text(version.name));
        item->setText(CommentCol, Text(version.comment));
        item->setText(SizeCol, SizeText(version.size));
        item->setTextAlignment(SizeCol, Qt::AlignRight | Qt::AlignVCenter);
        if (!current && version.id == currentId)
            current = item;
        lines << item;
    }
    list_->addTopLevelItems(lines);
    emptyLine_->setVisible(lines.isEmpty());
    list_->setAccessibleDescription(lines.isEmpty() ? emptyLine_->text() : QString());
    FitColumns();
    if (!current)
        current = list_->topLevelItem(0);
    if (current)
        list_->setCurrentItem(current);
    UpdateCommands();
}

// Each column but the comment's is as wide as its widest text. Measured here once a fill,
// with the texts laid out as they are drawn: the header's own fitting to contents would lay
// every cell out again on each pass of the layout.
void HistoryWindow::FitColumns()
{
    QHeaderView* header = list_->header();
    QStyle* style = list_->style();
    const int cellMargins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1);
    const int headerMargins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < ColumnCount; ++column) {
        if (column == CommentCol)
            continue;
        int width = header->fontMetrics().horizontalAdvance(list_->headerItem()->text(column)) + headerMargins;
        for (int line = 0; line < list_->topLevelItemCount(); ++line)
            width = std::max(width, texts_->TextWidth(list_->topLevelItem(line)->text(column), list_->font()) +
                                        cellMargins);
        header->resizeSection(column, width);
    }
}

const SlotVersion* HistoryWindow::CurrentVersion() const
{
    const int line = list_->indexOfTopLevelItem(list_->currentItem());
    return line >= 0 && line < int(versions_.size()) ? &versions_[std::size_t(line)] : nullptr;
}

void HistoryWindow::UpdateCommands()
{
    const SlotVersion* version = CurrentVersion();
    restoreButton_->setEnabled(version && keeper_.History().CanRestore(row_));
    keepButton_->setEnabled(version != nullptr);
    keepButton_->setChecked(version && version->kept);
}

// The keeper asks first. The save that the version replaced is the newest line afterwards.
void HistoryWindow::Restore()
{
    const SlotVersion* version = CurrentVersion();
    if (!version || !keeper_.History().CanRestore(row_))
        return;
    const std::string id = version->id;
    ShowVersions(keeper_.History().Restore(row_, id) == CommandOutcome::Done ? std::string() : id);
}

// Up and Down move in the list, from a button too: there they go back to the list, on its
// line, where a dialog's buttons would hand the focus on to この版に戻す.
bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A screen reader hears the version the focus came to, as the window opens too.
    if (watched == list_ && event->type() == QEvent::FocusIn)
        TellFocusOnCurrentCell(*list_);
    if (watched != list_ && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if ((key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) && key.modifiers() == Qt::NoModifier) {
            list_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HistoryWindow::SetKept(bool kept)
{
    const SlotVersion* version = CurrentVersion();
    if (!version)
        return;
    const std::string id = version->id;
    // A failure is shown by the keeper; the list shows what the history holds either way.
    keeper_.History().SetKept(row_, id, kept);
    ShowVersions(id);
    list_->setFocus(Qt::OtherFocusReason);
}
