#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QPlainTextEdit;

// The window of the stand-in for "Vardo Quil". It starts from Vardsave.dat in its own
// folder, lets the player edit the save's text, save it and quit, and can be steered by a
// script of steps so that tests can play it without a player.
class StandInGame : public QWidget {
public:
    // logPath: a file that gets one line per event; empty for none.
    explicit StandInGame(const QString& logPath);

    // Steps separated by ";": "wait=MS", "until=FILE" (waits until FILE exists),
    // "touch=FILE" (makes FILE, an empty one when it is new), "save=TEXT" ("save=" writes an
    // empty save), "save-part=TEXT" (writes the first half of TEXT over the save in place, as
    // a game cut off while writing), "crash", "quit". They run in order from the event loop,
    // so call this once the window is shown.
    void RunScript(const QByteArray& script);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadSave();
    void Save(const QByteArray& content);
    void SavePart(const QByteArray& content);
    void RunNextSteps();
    // Goes on with the script once the file exists.
    void RunNextStepsOnceThere(const QString& path);
    void Log(const QByteArray& line);

    QString savePath_;
    QFile log_;
    QList<QByteArray> steps_;
    QLabel* loaded_;
    QPlainTextEdit* play_;
    QLabel* status_;
};
