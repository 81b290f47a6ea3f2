/*
 * Identifies the machine by the first line of the first machine-id file that holds more than
 * spaces and newlines, falling back to the host name, which is empty when gethostname fails.
 */
#include "platform/ThisMachine.h"

#include <climits>

#include <unistd.h>

#include "platform/Files.h"

namespace platform {

std::string MachineName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string MachineMark()
{
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        const auto content = ReadWholeFile(file);
        if (content && content->find_first_not_of(" \n") != std::string::npos)
            return content->substr(0, content->find('\n'));
    }
    return MachineName();
}

}  // namespace platform
