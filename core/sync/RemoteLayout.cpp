#include "core/sync/RemoteLayout.h"

#include <algorithm>

#include "core/WholeNumber.h"

namespace {

constexpr std::string_view MachinesFolder = "machines/";
constexpr std::string_view SavesFolder = "/saves/";
constexpr std::string_view RecordsFolder = "/records/";
constexpr std::string_view SaveExtension = ".dat";
constexpr std::string_view RecordExtension = ".txt";
constexpr std::string_view PartialExtension = ".txt.partial";
constexpr std::size_t RecordDigits = 12;

std::string RecordNumber(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    return std::string(RecordDigits > digits.size() ? RecordDigits - digits.size() : 0, '0') + digits;
}

bool IsRecordNumber(std::string_view text, std::uint64_t& number)
{
    return text.size() == RecordDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           ParseWhole(text, number);
}

// The file name after the machine's folder and the kind of file, when the name has them.
std::optional<std::string_view> After(std::string_view name, std::string_view folder, std::string_view extension)
{
    if (!name.starts_with(folder) || !name.ends_with(extension))
        return std::nullopt;
    name.remove_prefix(folder.size());
    name.remove_suffix(extension.size());
    return name;
}

}  // namespace

bool IsHexDigits(std::string_view text, std::size_t length)
{
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string SaveName(const std::string& machine, const std::string& hash)
{
    return std::string(MachinesFolder) + machine + std::string(SavesFolder) + hash + std::string(SaveExtension);
}

std::string RecordName(const std::string& machine, std::uint64_t number)
{
    return std::string(MachinesFolder) + machine + std::string(RecordsFolder) + RecordNumber(number) +
           std::string(RecordExtension);
}

std::string PartialRecordName(const std::string& machine, std::uint64_t number)
{
    return std::string(MachinesFolder) + machine + std::string(RecordsFolder) + RecordNumber(number) +
           std::string(PartialExtension);
}

std::optional<std::uint64_t> MachineFiles::NewestRecord() const
{
    if (records.empty())
        return std::nullopt;
    return records.rbegin()->first;
}

std::map<std::string, MachineFiles> ReadListing(const std::vector<platform::TreeFile>& files)
{
    std::map<std::string, MachineFiles> machines;
    for (const platform::TreeFile& file : files) {
        std::string_view name = file.name;
        if (!name.starts_with(MachinesFolder))
            continue;
        name.remove_prefix(MachinesFolder.size());
        const std::string_view machine = name.substr(0, MachineIdLength);
        if (!IsHexDigits(machine, MachineIdLength))
            continue;
        name.remove_prefix(MachineIdLength);
        std::uint64_t number = 0;
        if (const auto hash = After(name, SavesFolder, SaveExtension); hash && IsHexDigits(*hash, HashLength))
            machines[std::string(machine)].saves[std::string(*hash)] = file.size;
        else if (const auto partial = After(name, RecordsFolder, PartialExtension);
                 partial && IsRecordNumber(*partial, number))
            machines[std::string(machine)].partials.push_back(file.name);
        else if (const auto record = After(name, RecordsFolder, RecordExtension);
                 record && IsRecordNumber(*record, number))
            machines[std::string(machine)].records[number] = file.size;
    }
    return machines;
}
