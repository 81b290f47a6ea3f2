/*
 * Turns the command line into one request, chosen by its first word. The wrap switch takes the
 * words after it unexamined, while the other switches count only when they stand alone.
 */
#include "core/CommandLine.h"

#include <string_view>

namespace {

// The file name alone, whichever separator the system uses.
std::string FileName(std::string_view path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const argv[])
{
    CommandLine line;
    line.program = argc > 0 && argv[0] ? FileName(argv[0]) : "quilpik";
    if (argc < 2)
        return line;
    const std::string_view first = argv[1];
    if (first == "--wrap") {
        // The launcher's command follows, its own switches among its words.
        const int from = argc >= 3 && std::string_view(argv[2]) == "--" ? 3 : 2;
        line.request = CommandLine::Request::Wrap;
        // Both "--wrap -- game -x" and "--wrap game -x" give "game", "-x"; with nothing after the
        // switch the command is empty.
        line.command.assign(argv + from, argv + argc);
        return line;
    }
    CommandLine::Request alone = CommandLine::Request::Unknown;
    if (first == "--where")
        alone = CommandLine::Request::Where;
    else if (first == "--sync")
        alone = CommandLine::Request::Sync;
    else if (first == "--help")
        alone = CommandLine::Request::Help;
    else if (first == "--version")
        alone = CommandLine::Request::Version;
    if (alone != CommandLine::Request::Unknown && argc == 2) {
        line.request = alone;
        return line;
    }
    line.request = CommandLine::Request::Unknown;
    // For "--sync now" the switch is known, so "now" is reported; for "--foo now" it is "--foo".
    line.unknown = alone == CommandLine::Request::Unknown ? argv[1] : argv[2];
    return line;
}
