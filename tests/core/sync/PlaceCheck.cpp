#include "PlaceCheck.h"

#include <set>

#include "core/sync/RemoteLayout.h"
#include "core/sync/SyncRecord.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

::testing::AssertionResult PlaceIsConsistent(Remote& place, const std::string& scratch, bool strict)
{
    const auto files = place.List();
    if (!files)
        return ::testing::AssertionFailure() << "the place cannot be listed";
    std::vector<std::string> names;
    for (const auto& file : *files)
        names.push_back(file.name);
    if (!place.Download(names, scratch))
        return ::testing::AssertionFailure() << "the place cannot be read";
    for (const auto& [machine, held] : ReadListing(*files)) {
        if (held.records.size() > 2)
            return ::testing::AssertionFailure() << machine << " keeps " << held.records.size() << " records";
        if (strict && !held.partials.empty())
            return ::testing::AssertionFailure() << machine << " left a record half uploaded";
        std::set<std::string> named;
        for (const auto& [number, size] : held.records) {
            const auto record = ParseRecord(ReadFile(LocalPathOf(scratch, RecordName(machine, number))), machine);
            if (!record)
                return ::testing::AssertionFailure() << "record " << number << " of " << machine << " does not read";
            for (const PublishedSlot& slot : record->slots) {
                if (slot.kind != PublishedSlot::Kind::Save)
                    continue;
                named.insert(slot.hash);
                const std::string save = ReadFile(LocalPathOf(scratch, SaveName(machine, slot.hash)));
                if (!held.saves.contains(slot.hash) || platform::Sha256Of(save) != slot.hash ||
                    save.size() != slot.size)
                    return ::testing::AssertionFailure()
                           << "record " << number << " of " << machine << " names a save that is not whole there";
            }
        }
        for (const auto& [hash, size] : held.saves) {
            if (strict && !named.contains(hash))
                return ::testing::AssertionFailure() << machine << " keeps a save that no record names";
        }
    }
    return ::testing::AssertionSuccess();
}
