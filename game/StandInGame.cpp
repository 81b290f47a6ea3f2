/*
 * Plays the game's part for tests: a small window reads a save at start, writes it back on demand
 * and logs each event as one line. The save's path is settled once at construction, and loading,
 * whole saves and partial saves all go through it. A script becomes a queue of steps that one loop
 * consumes; a wait leaves the loop and a timer enters it again, so the window stays responsive in
 * between. Steps and buttons share the same save and close code, so both leave the same log lines.
 */
#include "StandInGame.h"

#include "Crash.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace {

// The game's save in its folder as the game finds it under Wine, which matches names as
// Windows does, letters' case aside: the name itself, another spelling of it, or (for a new
// save) the name itself.
QString SavePathIn(const QDir& folder)
{
    const QString name = "Vardsave.dat";
    // QDir matches name filters without regard to case unless QDir::CaseSensitive is given, so a
    // file called "VARDSAVE.DAT" is found here even on Linux.
    const QStringList spellings = folder.entryList({name}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    return folder.filePath(spellings.isEmpty() || spellings.contains(name) ? name : spellings.first());
}

// A save may hold line breaks; the log keeps one event per line.
QByteArray OnOneLine(QByteArray text)
{
    return text.replace('\r', "\\r").replace('\n', "\\n");
}

}  // namespace

StandInGame::StandInGame(const QString& logPath)
    : savePath_(SavePathIn(QDir(QCoreApplication::applicationDirPath()))),
      log_(logPath),
      loaded_(new QLabel),
      play_(new QPlainTextEdit),
      status_(new QLabel)
{
    setWindowTitle("vardo quil");
    // The log must be open before LoadSave below, which writes the first event. A log that cannot
    // be opened is reported, and the game runs on without one.
    if (!logPath.isEmpty() && !log_.open(QIODevice::WriteOnly | QIODevice::Append))
        std::cerr << "JPvard: cannot open the log " << logPath.toStdString() << ": "
                  << log_.errorString().toStdString() << '\n';

    // Texts from the save are shown as they are, never as markup.
    loaded_->setTextFormat(Qt::PlainText);
    status_->setTextFormat(Qt::PlainText);
    auto* saveButton = new QPushButton("Save");
    auto* quitButton = new QPushButton("Quit");
    connect(saveButton, &QPushButton::clicked, this,
            [this] { Save(play_->toPlainText().toUtf8()); });
    connect(quitButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(quitButton);
    // Setting the layout on this window makes it the parent of the labels, editor and buttons, so
    // Qt deletes them with it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loaded_);
    layout->addWidget(play_, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    LoadSave();
}

void StandInGame::LoadSave()
{
    QFile save(savePath_);
    // Any failure to open counts as a new game, whereas an empty save that opens is logged as
    // "start " with nothing after it.
    if (!save.open(QIODevice::ReadOnly)) {
        loaded_->setText("Loaded: new game");
        Log("start new");
        return;
    }
    const QByteArray content = save.readAll();
    loaded_->setText("Loaded: " + QString::fromUtf8(content));
    play_->setPlainText(QString::fromUtf8(content));
    Log("start " + content);
}

void StandInGame::Save(const QByteArray& content)
{
    QSaveFile save(savePath_);
    // QSaveFile writes to a temporary file and replaces the save only in commit, so a failure at
    // any of the three points leaves the old save as it was.
    if (!save.open(QIODevice::WriteOnly) || save.write(content) != content.size() ||
        !save.commit()) {
        status_->setText("Cannot save: " + save.errorString());
        std::cerr << "JPvard: cannot save " << savePath_.toStdString() << ": "
                  << save.errorString().toStdString() << '\n';
        return;
    }
    status_->setText("Saved.");
    Log("saved " + content);
}

// Written in place, with no temporary file: what a game that dies while writing leaves.
void StandInGame::SavePart(const QByteArray& content)
{
    // The half is rounded down: "abcde" leaves "ab", and a single byte leaves an empty save.
    const QByteArray part = content.left(content.size() / 2);
    QFile save(savePath_);
    // Truncate discards the old save as soon as the file opens. QFile buffers, so flush is needed
    // to bring out a write error before the event is logged.
    if (!save.open(QIODevice::WriteOnly | QIODevice::Truncate) || save.write(part) != part.size() || !save.flush()) {
        std::cerr << "JPvard: cannot save " << savePath_.toStdString() << ": " << save.errorString().toStdString()
                  << '\n';
        return;
    }
    Log("saved part " + part);
}

void StandInGame::RunScript(const QByteArray& script)
{
    // The split knows no escape, so a saved text cannot hold ";": "save=a;b" saves "a" and then
    // meets "b" as an unknown step.
    steps_ = script.split(';');
    QTimer::singleShot(0, this, &StandInGame::RunNextSteps);
}

// Runs steps until the script ends, a wait starts (the rest follows on its timer) or
// the game quits.
void StandInGame::RunNextSteps()
{
    while (!steps_.isEmpty()) {
        // The step leaves the queue before it runs, so a timer that comes back here goes on with
        // the following one.
        const QByteArray step = steps_.takeFirst();
        if (step.isEmpty())
            continue;
        if (step == "quit") {
            close();
            return;
        }
        if (step.startsWith("save=")) {
            const QByteArray content = step.mid(5);
            play_->setPlainText(QString::fromUtf8(content));
            // The script's own bytes are saved, not the editor's text, so bytes that are not valid
            // UTF-8 reach the file unchanged.
            Save(content);
            continue;
        }
        if (step.startsWith("save-part=")) {
            SavePart(step.mid(10));
            continue;
        }
        if (step == "crash") {
            // Logged first, since Crash does not return; Log flushes, so the line is already out.
            Log("crash");
            Crash();
        }
        if (step.startsWith("touch=")) {
            QFile mark(QString::fromUtf8(step.mid(6)));
            // Append creates a missing file and leaves the content of an existing one alone.
            if (!mark.open(QIODevice::WriteOnly | QIODevice::Append))
                std::cerr << "JPvard: cannot make " << mark.fileName().toStdString() << '\n';
            continue;
        }
        if (step.startsWith("until=")) {
            RunNextStepsOnceThere(QString::fromUtf8(step.mid(6)));
            return;
        }
        bool isNumber = false;
        const int milliseconds = step.startsWith("wait=") ? step.mid(5).toInt(&isNumber) : 0;
        // "wait=0" still returns to the event loop, while "wait=", "wait=x" and "wait=-5" fall
        // through to the message below.
        if (isNumber && milliseconds >= 0) {
            QTimer::singleShot(milliseconds, this, &StandInGame::RunNextSteps);
            return;
        }
        std::cerr << "JPvard: ignoring the script step \"" << step.toStdString() << "\"\n";
    }
}

void StandInGame::RunNextStepsOnceThere(const QString& path)
{
    if (QFileInfo::exists(path)) {
        RunNextSteps();
        return;
    }
    // Looks again every 20 ms with no time limit; the timer is tied to this window and dies with
    // it.
    QTimer::singleShot(20, this, [this, path] { RunNextStepsOnceThere(path); });
}

void StandInGame::closeEvent(QCloseEvent* event)
{
    Log("quit");
    event->accept();
}

void StandInGame::Log(const QByteArray& line)
{
    if (!log_.isOpen())
        return;
    // The line break is added after the escaping, so it is the only real one in the entry.
    log_.write(OnOneLine(line) + '\n');
    log_.flush();
}
