/*
 * Asks for a folder name and filters what is typed into it. Key presses for the edit field pass
 * through eventFilter first, and text that gets in reaches Edit1Change, which keeps the OK button
 * and the default button in step with it. The caller reads Edit1 after the dialog is accepted.
 */
#include "ui/Unit3.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新規ﾌｫﾙﾀﾞ名の入力"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 123);

    Label1 = new QLabel(QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ："), this);
    Label2 = new QLabel(this);
    Edit1 = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("ＯＫ"), this);
    Button2 = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));

    Label1->move(16, 16);
    Label1->adjustSize();
    Label2->setTextFormat(Qt::PlainText);
    // At least 12 pixels high, more if the font needs it: a font height of 16 gives 16, one of 9
    // gives 12.
    Label2->setGeometry(82, 16, 185, std::max(12, fontMetrics().height()));
    Edit1->setGeometry(49, 40, 193, 20);
    Button1->setGeometry(56, 80, 75, 25);
    Button2->setGeometry(160, 80, 75, 25);
    Button1->setEnabled(false);
    // Matches the empty field at the start; Edit1Change moves the default once text arrives.
    Button2->setDefault(true);

    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the fixed size set above. If the available area's centre is (959, 519), the dialog's
    // own centre (145, 61) puts its corner at (814, 458).
    move(screen()->availableGeometry().center() - rect().center());
}

void TForm3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at every showing, so a reused dialog starts with the caret in the name field again.
    FormShow();
}

void TForm3::FormShow()
{
    Edit1->setFocus();
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // Escape stops here; QDialog would otherwise reject the dialog.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyPress(static_cast<const QKeyEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

// True discards the key. Only these seven are refused as they are typed; a name with "*" or
// "?" fails when the folder is made.
bool TForm3::Edit1KeyPress(const QKeyEvent& key) const
{
    const QString text = key.text();
    // Keys such as Shift carry no text, and front() must not be called on an empty string, so the
    // size is tested first.
    return text.size() == 1 && QStringLiteral("\"/:<>\\|").contains(text.front());
}

// OK becomes the button that Enter presses once there is a name; while the name is empty,
// Enter cancels.
void TForm3::Edit1Change(const QString& text)
{
    Button1->setEnabled(!text.isEmpty());
    (text.isEmpty() ? Button2 : Button1)->setDefault(true);
}
