/*
 * Builds one fixed-size dialog and uses it again for each question: AskName resets the fields,
 * runs the dialog and reads the name back. On the way, key presses meant for the line edit pass
 * through eventFilter, which drops those RefusedKey names, and each change of its text reaches
 * NameChanged, which decides what OK and Enter do.
 */
#include "ui/NewFolderDialog.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "ui/ShortenedPath.h"

NewFolderDialog::NewFolderDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新規ﾌｫﾙﾀﾞ名の入力"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 123);

    parentCaption_ = new QLabel(QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ："), this);
    parentFolder_ = new QLabel(this);
    nameEdit_ = new QLineEdit(this);
    okButton_ = new QPushButton(QStringLiteral("ＯＫ"), this);
    cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    parentCaption_->setObjectName(QStringLiteral("Label1"));
    parentFolder_->setObjectName(QStringLiteral("Label2"));
    nameEdit_->setObjectName(QStringLiteral("Edit1"));
    okButton_->setObjectName(QStringLiteral("Button1"));
    cancelButton_->setObjectName(QStringLiteral("Button2"));

    parentCaption_->move(16, 16);
    parentCaption_->adjustSize();
    // Left to guess the format, the label would render a folder name that looks like markup.
    parentFolder_->setTextFormat(Qt::PlainText);
    parentFolder_->setGeometry(82, 16, 185, std::max(12, fontMetrics().height()));
    nameEdit_->setGeometry(49, 40, 193, 20);
    okButton_->setGeometry(56, 80, 75, 25);
    cancelButton_->setGeometry(160, 80, 75, 25);
    okButton_->setEnabled(false);
    cancelButton_->setDefault(true);

    nameEdit_->installEventFilter(this);
    connect(nameEdit_, &QLineEdit::textChanged, this, &NewFolderDialog::NameChanged);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // On an available area of 1920 x 1040 at the origin, (959, 519) less (145, 61) puts the corner
    // at (814, 458).
    move(screen()->availableGeometry().center() - rect().center());
}

std::optional<std::string> NewFolderDialog::AskName(const std::string& parent)
{
    parentFolder_->setText(
        ShortenedPath(QString::fromStdString(parent), parentFolder_->fontMetrics(), parentFolder_->width()));
    // Clearing signals a change only if a name was left from last time; NameChanged then makes
    // Cancel the default again. Otherwise the constructor's default still holds.
    nameEdit_->clear();
    okButton_->setEnabled(false);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Never empty, since OK is disabled without a text, but not trimmed either.
    return nameEdit_->text().toStdString();
}

void NewFolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog outlives each question, so the focus could still be on the button last pressed.
    nameEdit_->setFocus();
}

bool NewFolderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress)
        return RefusedKey(static_cast<const QKeyEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

// True discards the key. Only these seven are refused as they are typed; a name with "*" or
// "?" fails when the folder is made.
bool NewFolderDialog::RefusedKey(const QKeyEvent& key) const
{
    const QString text = key.text();
    // Arrow keys and the like carry no text, so the size test also keeps front() off an empty
    // string.
    return text.size() == 1 && QStringLiteral("\"/:<>\\|").contains(text.front());
}

// OK becomes the button that Enter presses once there is a name; while the name is empty,
// Enter cancels.
void NewFolderDialog::NameChanged(const QString& text)
{
    okButton_->setEnabled(!text.isEmpty());
    (text.isEmpty() ? cancelButton_ : okButton_)->setDefault(true);
}
