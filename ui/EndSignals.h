#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that end a run from outside: SIGTERM (a kill, a logout), SIGHUP (a lost
// terminal or session) and SIGINT (Ctrl+C where it was started), reported on the event
// loop's thread. Windows has none of them; its session's end comes as a commit-data request.
// One lives at a time. A second such signal ends the program at once, as if unhandled.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

signals:
    void Arrived();

private:
    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
