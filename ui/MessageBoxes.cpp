#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace MessageBoxes {

namespace {

// QMessageBox makes a lone button the Esc button; the error box has none, and its close
// box does nothing either.
class Box : public QMessageBox {
public:
    explicit Box(bool escapeCloses) : escapeCloses_(escapeCloses) {}

protected:
    // Centred on the screen, wherever the program's other windows are.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        move(screen()->availableGeometry().center() - rect().center());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!escapeCloses_ && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!escapeCloses_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool escapeCloses_;
};

// A path has no place where a line may break, so a long one would run off the box. An
// invisible break opportunity after each separator, and inside a name too long for a line,
// lets it wrap. Japanese text and spaces break by themselves.
QString Breakable(const QString& text)
{
    constexpr int LongestRun = 32;
    QString breakable;
    int run = 0;
    for (const QChar c : text) {
        breakable += c;
        if (c.isSpace() || c.unicode() >= 0x3000) {
            run = 0;
            continue;
        }
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || ++run >= LongestRun) {
            breakable += ZeroWidthSpace;
            run = 0;
        }
    }
    return breakable;
}

}  // namespace

bool Show(Kind kind, const QString& text)
{
    Box box(kind != Kind::Error);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(Breakable(text));

    QPushButton* yes = nullptr;
    switch (kind) {
    case Kind::Error: {
        box.setWindowTitle(QStringLiteral("エラー"));
        box.setIcon(QMessageBox::Critical);
        // Neither default nor Esc button: Enter presses it only because it has the focus.
        QPushButton* abort = box.addButton(QStringLiteral("中止(&A)"), QMessageBox::RejectRole);
        abort->setFocus();
        break;
    }
    case Kind::Confirmation:
    case Kind::ConfirmationDefaultNo: {
        box.setWindowTitle(QStringLiteral("確認"));
        box.setIcon(QMessageBox::Question);
        yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        box.setDefaultButton(kind == Kind::Confirmation ? yes : no);
        box.setEscapeButton(no);
        break;
    }
    case Kind::Information:
    case Kind::Plain: {
        box.setWindowTitle(kind == Kind::Information ? QStringLiteral("情報")
                                                     : ApplicationTitle(QCoreApplication::applicationFilePath()));
        box.setIcon(kind == Kind::Information ? QMessageBox::Information : QMessageBox::NoIcon);
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    }
    }
    box.exec();
    return yes && box.clickedButton() == yes;
}

bool ShowErrorWithOffer(const QString& text, const QString& offer)
{
    Box box(true);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setText(Breakable(text));
    box.setWindowTitle(QStringLiteral("エラー"));
    box.setIcon(QMessageBox::Critical);
    QPushButton* taken = box.addButton(offer, QMessageBox::AcceptRole);
    QPushButton* abort = box.addButton(QStringLiteral("中止(&A)"), QMessageBox::RejectRole);
    box.setDefaultButton(taken);
    box.setEscapeButton(abort);
    box.exec();
    return box.clickedButton() == taken;
}

QString ApplicationTitle(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QFont WindowFont()
{
    // The first of them that is installed, named alone: a missing family named first sends
    // every weight and script of the font on a search through the system's fonts, which took
    // a tenth of the start-up.
    static const QStringList families = [] {
        const QStringList wanted = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
        for (const QString& family : wanted)
            if (QFontDatabase::hasFamily(family))
                return QStringList{family};
        return wanted;
    }();
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(12);
    return font;
}

void SetWindowFont()
{
    QApplication::setFont(WindowFont());
}

}  // namespace MessageBoxes
