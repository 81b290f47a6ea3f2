// Runs one sync of a machine's program folder with a plain folder as the place, in a process
// of its own, so that a test can kill it at any moment:
//
//   robustness_sync_driver <root> <machine name> <place folder>
//
// The machine's program folder is <root>/<name>/ and its mark "mark of <name>", as the
// sync's tests lay machines out; its clock starts at a fixed moment, so that a run writes the
// same files whenever it runs. Prints a line for each change, notice and failure, then "done".

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/ErrorReason.h"
#include "core/sync/FolderRemote.h"
#include "core/sync/SyncEngine.h"
#include "platform/Paths.h"
#include "support/ProgramFolderSlots.h"

namespace {

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: robustness_sync_driver ROOT NAME PLACE\n");
        return 2;
    }
    const std::string name = argv[2];
    const std::string folder = platform::WithSlash(argv[1]) + name + platform::PathSeparator;
    ProgramFolderSlots slots(folder);
    FolderRemote place(argv[3]);
    std::int64_t now = 1900000000;
    SyncEngine engine(place, {folder + "sync", name, "mark of " + name, [&now] { return ++now; }});
    const SyncReport report = engine.Sync(slots);
    for (const SlotChange& change : report.changes)
        Print("change " + ChangeText(change));
    for (const std::string& notice : report.notices)
        Print("notice " + notice);
    if (report.failure)
        Print("failure " + ErrorReason(*report.failure));
    Print("done");
    return 0;
}
