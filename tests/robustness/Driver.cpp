// Runs one operation of SlotKeeper the way the main window would, answering every question
// with Yes, so that a test can run it in a process of its own: kill it at any moment, run
// it as another user, or on a full file system.
//
//   robustness_driver <executable path> <operation> [arguments]
//
// Operations: start | launch N | delete N | paste FROM TO | export FOLDER | import FOLDER |
// restore N (the oldest version of slot N's history) | store. Each begins with the main
// window's creation; "store" then gives every row a new name and comment and ends as the
// main window ends. Every message box is printed as a line
// as it shows, then "occupied N" for each row the table shows with a save, then "done".

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/SlotKeeper.h"
#include "headless/QuietWindows.h"

namespace {

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Answers Yes and prints every message box, for the test that runs this driver to read.
class YesWindows : public QuietWindows {
public:
    void ShowError(const std::string& text) override { Print("error: " + text); }
    bool Confirm(const std::string& text) override
    {
        Print("confirm: " + text);
        return true;
    }
    bool ConfirmDefaultNo(const std::string& text) override
    {
        Print("confirm, no by default: " + text);
        return true;
    }
    void ShowInformation(const std::string& text) override { Print("information: " + text); }
    void ShowPlain(const std::string& text) override { Print("plain: " + text); }
};

int Usage()
{
    std::fprintf(stderr, "usage: robustness_driver EXE start|launch N|delete N|paste FROM TO|"
                         "export FOLDER|import FOLDER|restore N|store\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string operation = argv[2];
    auto number = [&](int at) { return at < argc ? std::atoi(argv[at]) : 0; };
    auto text = [&](int at) { return at < argc ? std::string(argv[at]) : std::string(); };

    YesWindows windows;
    SlotKeeper keeper(windows, windows);
    if (keeper.Start(argv[1]) != SlotKeeper::Started::Yes)
        return 1;

    if (operation == "launch") {
        keeper.Launches().Launch(number(3));
    } else if (operation == "delete") {
        keeper.Commands().Delete(number(3));
    } else if (operation == "paste") {
        keeper.Commands().Copy(number(3));
        keeper.Commands().Paste(number(4));
    } else if (operation == "export") {
        keeper.Sets().Export(text(3));
    } else if (operation == "import") {
        keeper.Sets().Import(text(3));
    } else if (operation == "restore") {
        const auto history = keeper.History().Versions(number(3));
        if (history.empty() || keeper.History().Restore(number(3), history.back().id) != CommandOutcome::Done)
            Print("error: nothing restored");
    } else if (operation == "store") {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            keeper.SetName(slot, "new name " + std::to_string(slot));
            keeper.SetComment(slot, "new comment " + std::to_string(slot));
        }
        keeper.Stop();
    } else if (operation != "start") {
        return Usage();
    }

    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (keeper.Slots()[slot].Occupied())
            Print("occupied " + std::to_string(slot));
    }
    Print("done");
    return 0;
}
