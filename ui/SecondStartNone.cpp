#include "ui/SecondStart.h"

#include <QWidget>

// Windows: a second copy finds the running one's window by its title (platform's top-level
// windows); nothing listens.
struct SecondStartListener::Server {};

SecondStartListener::SecondStartListener(const std::string&, QWidget&) {}

SecondStartListener::~SecondStartListener() = default;

bool AskRunningCopyToShow(const std::string&, const QByteArray&)
{
    return false;
}
