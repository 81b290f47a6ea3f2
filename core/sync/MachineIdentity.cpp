/*
 * Gives the machine a lasting random id by reading it from a small text file in the sync folder.
 * The id counts only while the digest stored beside it matches the mark passed in; otherwise a new
 * one is drawn and written over the file.
 */
#include "core/sync/MachineIdentity.h"

#include <random>

#include "core/sync/RemoteLayout.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

constexpr const char* IdentityName = "machine.txt";
constexpr std::string_view FirstLine = "QuilPik machine 1\n";

std::string MarkDigest(const std::string& machineMark)
{
    return platform::Sha256Of("QuilPik machine mark\n" + machineMark);
}

std::string DrawId()
{
    std::random_device random;
    static constexpr char Digits[] = "0123456789abcdef";
    std::string id;
    for (std::size_t at = 0; at < MachineIdLength; ++at)
        id += Digits[random() % 16];
    return id;
}

}  // namespace

platform::Result<MachineIdentity> LoadMachineIdentity(const std::string& syncFolder, const std::string& machineMark)
{
    const std::string file = syncFolder + platform::PathSeparator + IdentityName;
    const std::string mark = MarkDigest(machineMark);
    // "QuilPik machine 1\nid <id>\nmark <digest>\n"
    if (const auto content = platform::ReadWholeFile(file);
        content && content->size() == FirstLine.size() + 3 + MachineIdLength + 1 + 5 + HashLength + 1 &&
        content->starts_with(FirstLine)) {
        // The exact size checked above keeps both substr calls within the text: rest holds "id ",
        // the id, a line break, "mark ", the digest and a last line break.
        const std::string_view rest = std::string_view(*content).substr(FirstLine.size());
        const std::string_view id = rest.substr(3, MachineIdLength);
        if (rest.starts_with("id ") && IsHexDigits(id, MachineIdLength) &&
            rest.substr(3 + MachineIdLength) == "\nmark " + mark + "\n")
            return MachineIdentity{std::string(id), false};
    }
    // A missing, unreadable or malformed file ends here just as a foreign mark does. The id is
    // returned only once it is written, since the next run could not find it otherwise.
    MachineIdentity drawn{DrawId(), true};
    if (auto made = platform::CreateFolders(syncFolder); !made)
        return made.error();
    if (auto written = platform::WriteWholeFile(file, std::string(FirstLine) + "id " + drawn.id + "\nmark " + mark + "\n");
        !written)
        return written.error();
    return drawn;
}
