/*
 * Builds the About box and shows the Wine prefix in use, if there is one. The fixed texts are laid
 * out once in the constructor, while the prefix label is filled in anew by showEvent each time the
 * box appears.
 */
#include "ui/Unit5.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/SystemPlaces.h"
#include "ui/ProgramIcon.h"
#include "ui/ShortenedPath.h"

namespace {

// Serves as the margin on both sides when ShowWinePrefix works out the room for the path.
constexpr int PrefixLeft = 8;
constexpr int PrefixTop = 140;

// Sizes the label to its text, so it suits single-line texts whose width is not fixed beforehand.
// The parent owns the label.
QLabel* NewLabel(const char* name, const QString& text, QWidget* parent, QPoint place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // The leading :: is needed because the member label ProgramIcon hides the function of the same
    // name inside this class.
    setWindowIcon(::ProgramIcon());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 214);

    // A lowered outer and a raised inner line, as around the About text of its time.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setGeometry(6, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconImage()));
    // Stretches or shrinks the icon image to the 33 by 33 label, whatever its own size.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setGeometry(24, 16, 33, 33);

    ProductName = new QLabel(QStringLiteral("QuilPik for Windows95/98"), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ProductName->setWordWrap(true);
    ProductName->setGeometry(96, 19, 153, 14);

    Version = NewLabel("Version", QStringLiteral("Version 2.1"), Panel1, {144, 35});
    Copyright =
        NewLabel("Copyright", QStringLiteral("Copyright (C) QuilPik の作者"), Panel1, {16, 64});
    Contact = NewLabel("Contact", QStringLiteral("ご意見・ご感想は配布ページまでどうぞ。"),
                       Panel1, {58, 88});
    Comments = NewLabel("Comments", QStringLiteral("このプログラムはフリーソフトウェアです。"),
                        Panel1, {25, 120});

    // Left empty here; ShowWinePrefix supplies text and size.
    WinePrefix = NewLabel("WinePrefix", QString(), Panel1, {PrefixLeft, PrefixTop});

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    move(screen()->availableGeometry().center() - rect().center());
}

void TForm5::ShowWinePrefix()
{
    const QString prefix = QString::fromStdString(WinePrefixInUse());
    // An empty prefix hides the whole line, caption included.
    WinePrefix->setVisible(!prefix.isEmpty());
    const QString caption = QStringLiteral("Wineプレフィックス: ");
    const QFontMetrics metrics = WinePrefix->fontMetrics();
    // The panel's 281 pixels less two margins of 8 leave 265; a caption 110 wide would leave 155
    // for the path.
    const int room = Panel1->width() - 2 * PrefixLeft - metrics.horizontalAdvance(caption);
    WinePrefix->setText(caption + ShortenedPath(prefix, metrics, room));
    // Keeps the full path readable when the label shows a shortened one.
    WinePrefix->setToolTip(prefix);
    WinePrefix->adjustSize();
}

void TForm5::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so the label already has its text and size.
    ShowWinePrefix();
    QDialog::showEvent(event);
}
