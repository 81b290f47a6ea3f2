/*
 * Builds the whole help window in its constructor: a browser that shows one resource page, and a
 * close button below it, both placed by fixed coordinates.
 */
#include "ui/HowToWindow.h"

#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>

#include "ui/ProgramIcon.h"

HowToWindow::HowToWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HowToWindow"));
    setWindowTitle(QStringLiteral("使い方"));
    setWindowIcon(ProgramIcon());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(460, 420);

    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("HowToPage"));
    page_->setAccessibleName(QStringLiteral("使い方"));
    // The page names no other; nothing in it leaves the window.
    page_->setOpenLinks(false);
    page_->document()->setIndentWidth(16);
    page_->setSource(QUrl(QStringLiteral("qrc:/help/howto.html")));
    // The page leaves 8 pixels at either side (8 + 444 + 8 = 460) and ends at y = 375, 10 above
    // the button; a new window size needs both geometries changed.
    page_->setGeometry(8, 8, 444, 367);

    closeButton_ = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setGeometry(192, 385, 75, 25);
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    move(screen()->availableGeometry().center() - rect().center());
}
