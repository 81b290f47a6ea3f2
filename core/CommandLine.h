#pragma once

#include <string>
#include <vector>

// What the program was asked to do on its command line. Every word is this program's own:
// none goes on to the toolkit.
struct CommandLine {
    enum class Request {
        Window,   // no switch: the main window
        Where,    // --where: the prefix and the game's folder, printed
        Sync,     // --sync: one sync of the slots, without a window
        Wrap,     // --wrap [--] COMMAND [ARGS...]: the window, starting the launcher's command
        Help,     // --help
        Version,  // --version
        Unknown,  // anything else: the usage, and status 2
    };
    Request request = Request::Window;
    std::vector<std::string> command;  // Wrap: the launcher's command, every word of it
    std::string unknown;               // Unknown: the first word not understood
    std::string program;               // the program's file name, as the usage names it
};

[[nodiscard]] CommandLine ReadCommandLine(int argc, const char* const argv[]);
