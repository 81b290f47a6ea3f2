#pragma once

#include <functional>
#include <utility>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

enum class Showings { All, NextOnly };

// Answers the modal windows of type Window that come up while it lives, or only the next
// one: each, once shown as the active modal window, goes to the answer, which must close it.
// A modal window runs an event loop of its own, which calls on this as it turns. One that the
// answer leaves open is closed after a deadline, failing the test instead of hanging it.
template <class Window>
class ModalAnswers {
public:
    explicit ModalAnswers(std::function<void(Window&)> answer, Showings showings = Showings::All)
        : answer_(std::move(answer)), showings_(showings)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
        timer_.start(5);
    }

    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // How many windows the answer was given.
    int Answered() const { return answered_; }

private:
    static constexpr int DeadlineMs = 10000;

    void Check()
    {
        if (answering_ && !answering_->isVisible())
            answering_ = nullptr;
        if (answering_) {
            if (deadline_.hasExpired()) {
                QTest::qFail("a modal window stayed open after its answer", __FILE__, __LINE__);
                if (auto* dialog = qobject_cast<QDialog*>(answering_.data()))
                    dialog->done(QDialog::Rejected);
                else
                    answering_->close();
            }
            return;
        }
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        if (showings_ == Showings::NextOnly && answered_ > 0) {
            timer_.stop();
            return;
        }
        answering_ = window;
        deadline_.setRemainingTime(DeadlineMs);
        ++answered_;
        answer_(*window);
        // Closed at once, it may be shown again before this looks next.
        if (answering_ && !answering_->isVisible())
            answering_ = nullptr;
    }

    std::function<void(Window&)> answer_;
    Showings showings_;
    QTimer timer_;
    QPointer<Window> answering_;
    QDeadlineTimer deadline_;
    int answered_ = 0;
};
