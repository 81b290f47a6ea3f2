/*
 * Builds a fixed-size dialog from hand-placed labels and fills in the parts that can change each
 * time it is shown. The constructor creates every widget once, leaving the prefix, sync and data
 * folder labels empty. showEvent then has three methods read the Places and SyncRun references
 * anew, shorten each path to what its caption leaves of the panel's width, and put the full path
 * in the tooltip. Clicking the folder link opens the folder from Places in the desktop's file
 * manager.
 */
#include "ui/AboutBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/SyncRun.h"
#include "core/SystemPlaces.h"
#include "ui/ProgramIcon.h"
#include "ui/ShortenedPath.h"

namespace {

// Also kept free on the right: the panel is 281 wide, so a line's caption and path share 281 - 2 *
// 8 = 265 pixels.
constexpr int PrefixLeft = 8;
constexpr int PrefixTop = 140;
// Between the contact line and the remark, where a line is free.
constexpr int SyncTop = 104;
// One line below the prefix, which the box grew by from its first size (292 x 214).
constexpr int DataFolderTop = 156;
// Added to the box, the panel and the button's top alike, giving 230, 177 and 196. The panel then
// ends at 8 + 177 = 185, above the button.
constexpr int LineGrowth = 16;

// No layout manages these labels, so each is sized to its text here. One created with an empty
// text must be sized again whenever its text is set, or the new text would be cut off.
QLabel* NewLabel(const char* name, const QString& text, QWidget* parent, QPoint place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    label->adjustSize();
    return label;
}

// "Wineプレフィックス（Steam）: " for a launcher's prefix, "Wineプレフィックス: " for the user's own.
QString PrefixCaption(PrefixLauncher launcher)
{
    // Stays null for a prefix without a launcher, which selects the caption without brackets.
    const char* name = nullptr;
    switch (launcher) {
    case PrefixLauncher::None: break;
    case PrefixLauncher::Lutris: name = "Lutris"; break;
    case PrefixLauncher::Bottles: name = "Bottles"; break;
    case PrefixLauncher::PlayOnLinux: name = "PlayOnLinux"; break;
    case PrefixLauncher::Steam: name = "Steam"; break;
    case PrefixLauncher::Heroic: name = "Heroic"; break;
    }
    return name ? QStringLiteral("Wineプレフィックス（%1）: ").arg(QString::fromLatin1(name))
                : QStringLiteral("Wineプレフィックス: ");
}

}  // namespace

// Both references are kept, not copied, and read again at every show and on a click of the link,
// so the two objects must outlive the box.
AboutBox::AboutBox(const Places& places, const SyncRun& sync, QWidget* parent)
    : QDialog(parent), places_(places), sync_(sync)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowIcon(ProgramIcon());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 214 + LineGrowth);

    // A lowered outer and a raised inner line, as around the About text of its time.
    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel_->setGeometry(6, 8, 281, 161 + LineGrowth);

    icon_ = new QLabel(panel_);
    icon_->setObjectName(QStringLiteral("ProgramIcon"));
    // Drawn for the screen's pixel density, so that it stays sharp when it is stretched.
    icon_->setPixmap(ProgramIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    icon_->setScaledContents(true);
    icon_->setGeometry(24, 16, 33, 33);

    productName_ = new QLabel(QStringLiteral("QuilPik for Windows95/98"), panel_);
    productName_->setObjectName(QStringLiteral("ProductName"));
    productName_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    productName_->setWordWrap(true);
    productName_->setGeometry(96, 19, 153, 14);

    version_ = NewLabel("Version", QStringLiteral("Version 2.1"), panel_, {144, 35});
    copyright_ =
        NewLabel("Copyright", QStringLiteral("Copyright (C) QuilPik の作者"), panel_, {16, 64});
    contact_ = NewLabel("Contact", QStringLiteral("ご意見・ご感想は配布ページまでどうぞ。"),
                       panel_, {58, 88});
    comments_ = NewLabel("Comments", QStringLiteral("このプログラムはフリーソフトウェアです。"),
                        panel_, {25, 120});

    winePrefix_ = NewLabel("WinePrefix", QString(), panel_, {PrefixLeft, PrefixTop});
    syncPlace_ = NewLabel("SyncPlace", QString(), panel_, {PrefixLeft, SyncTop});
    // A place is the user's own text. Left to detect the format itself, the label could take one
    // that looks like markup for rich text.
    syncPlace_->setTextFormat(Qt::PlainText);
    dataFolder_ = NewLabel("DataFolder", QString(), panel_, {PrefixLeft, DataFolderTop});
    dataFolder_->setTextFormat(Qt::RichText);
    dataFolder_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label does not open links by itself, so a click or a key press on one arrives here. The
    // link's own target is ignored.
    connect(dataFolder_, &QLabel::linkActivated, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(places_.dataFolder)));
    });

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(111, 180 + LineGrowth, 75, 25);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Works only after setFixedSize, since rect() must already have the final size for the box to
    // be centred.
    move(screen()->availableGeometry().center() - rect().center());
}

void AboutBox::ShowWinePrefix()
{
    const QString prefix = QString::fromStdString(places_.winePrefix.folder);
    winePrefix_->setVisible(!prefix.isEmpty());
    const QString caption = PrefixCaption(places_.winePrefix.launcher);
    const QFontMetrics metrics = winePrefix_->fontMetrics();
    // The caption is measured with the launcher's name in it, so a longer name leaves the path
    // less room.
    const int room = panel_->width() - 2 * PrefixLeft - metrics.horizontalAdvance(caption);
    winePrefix_->setText(caption + ShortenedPath(prefix, metrics, room));
    winePrefix_->setToolTip(prefix);
    winePrefix_->adjustSize();
}

// "同期先: gdrive:QuilPik（最終同期 2027/01/04 14:02）", the place shortened to the room left.
void AboutBox::ShowSync()
{
    const QString place = QString::fromStdString(sync_.Choice().place);
    const auto last = sync_.LastSynced();
    const QString caption = QStringLiteral("同期先: ");
    const QString when = last ? QStringLiteral("（最終同期 %1）").arg(QString::fromStdString(*last))
                              : QStringLiteral("（未同期）");
    const QFontMetrics metrics = syncPlace_->fontMetrics();
    if (place.isEmpty()) {
        syncPlace_->setText(caption + QStringLiteral("なし"));
    } else {
        // The caption and the sync time are both taken off first, so only the place is shortened
        // and the time stays whole.
        const int room = panel_->width() - 2 * PrefixLeft - metrics.horizontalAdvance(caption + when);
        syncPlace_->setText(caption + ShortenedPath(place, metrics, room) + when);
    }
    syncPlace_->setToolTip(place);
    syncPlace_->adjustSize();
}

// The folder's name is shown as text, never read as markup; the link opens the folder the
// run keeps, not whatever the label holds.
void AboutBox::ShowDataFolder()
{
    const QString folder = QDir::toNativeSeparators(QString::fromStdString(WithoutSlash(places_.dataFolder)));
    dataFolder_->setVisible(!folder.isEmpty());
    const QString caption = QStringLiteral("セーブファイルの場所: ");
    const QFontMetrics metrics = dataFolder_->fontMetrics();
    const int room = panel_->width() - 2 * PrefixLeft - metrics.horizontalAdvance(caption);
    // The path is shortened before it is escaped. The other way round, "a&b" would be measured as
    // "a&amp;b", wider than it is drawn, and the cut could fall inside an entity.
    dataFolder_->setText(caption.toHtmlEscaped() + QStringLiteral("<a href=\"folder\">") +
                         ShortenedPath(folder, metrics, room).toHtmlEscaped() + QStringLiteral("</a>"));
    dataFolder_->setToolTip(folder + QStringLiteral("\nセーブファイルとQUILPIK.INIのフォルダです。クリックすると開きます。"));
    dataFolder_->adjustSize();
}

// The labels get their texts before the base class handles the event. A sync that finished since
// the last show therefore appears the next time the box opens, without any signal connected to it.
void AboutBox::showEvent(QShowEvent* event)
{
    ShowWinePrefix();
    ShowSync();
    ShowDataFolder();
    QDialog::showEvent(event);
}
