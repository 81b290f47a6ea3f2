/*
 * Answers the core's requests for message boxes, waits and notices with Qt. Texts come in as UTF-8
 * and are turned into QStrings, and waits on a child process run the event loop, so the windows go
 * on handling events meanwhile. Between calls it keeps an end request, which waits until the core
 * takes it, and the handler to call when the slots change.
 */
#include "ui/QtUserInterface.h"

#include <utility>

#include <QString>

#include "ui/MessageBoxes.h"
#include "ui/PrefixChooser.h"
#include "ui/ProcessWatcher.h"
#include "ui/SecondStart.h"

static QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

void QtUserInterface::ShowError(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Error, FromUtf8(text));
}

std::optional<std::string> QtUserInterface::OfferWinePrefixChoice(const std::string& text)
{
    // The chooser is made only once the offer is taken; declining the offer and cancelling the
    // chooser both give nothing.
    if (!MessageBoxes::ShowErrorWithOffer(FromUtf8(text), QStringLiteral("プレフィックスを選ぶ(&P)...")))
        return std::nullopt;
    PrefixChooser chooser;
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.ChosenFolder;
}

bool QtUserInterface::Confirm(const std::string& text)
{
    return MessageBoxes::Show(MessageBoxes::Kind::Confirmation, FromUtf8(text));
}

bool QtUserInterface::ConfirmDefaultNo(const std::string& text)
{
    return MessageBoxes::Show(MessageBoxes::Kind::ConfirmationDefaultNo, FromUtf8(text));
}

void QtUserInterface::ShowInformation(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Information, FromUtf8(text));
}

void QtUserInterface::ShowPlain(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Plain, FromUtf8(text));
}

void QtUserInterface::WaitForExit(platform::ChildProcess& process)
{
    RunEventsUntilEnded(process);
}

bool QtUserInterface::WaitAwhile(platform::ChildProcess& process, int milliseconds)
{
    return RunEventsAwhile(process, milliseconds);
}

bool QtUserInterface::TakeEndRequest()
{
    // Reading also clears the request: after one RequestEnd the first call gives true, the next
    // false.
    return std::exchange(endRequested_, false);
}

void QtUserInterface::SlotsChanged()
{
    // Calling an empty std::function throws, so a change before a handler is set goes by
    // unnoticed.
    if (slotsChanged_)
        slotsChanged_();
}

// The token that the desktop gave this start lets the running copy's window take the focus.
bool QtUserInterface::CallRunningCopy(const std::string& address)
{
    return AskRunningCopyToShow(address, qgetenv("XDG_ACTIVATION_TOKEN"));
}
