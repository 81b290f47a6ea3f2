/*
 * Builds a fixed-size dialog with a message above a progress bar, centred on its screen.
 */
#include "ui/Unit6.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "ui/ProgramIcon.h"

TForm6::TForm6(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("処理中"));
    setWindowIcon(ProgramIcon());
    setFixedSize(292, 123);

    Label1 = new QLabel(QStringLiteral("処理中です。しばらくお待ち下さい。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(49, 32);
    Label1->adjustSize();

    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setGeometry(10, 80, 272, 17);
    // A value of 4 fills half the bar; QProgressBar ignores values outside the range.
    PB1->setRange(0, 8);
    PB1->setValue(0);
    PB1->setTextVisible(false);

    // Needs the size set above: rect().center() is (145, 61), taken off the screen's centre to
    // give the top-left corner.
    move(screen()->availableGeometry().center() - rect().center());
}

// QDialog closes itself through reject() on Esc and on a close request while shown.
void TForm6::reject() {}
