/*
 * Turns a SyncMemory into the text of one file and back. Storing writes the head with the
 * machine's id, then the seen lines, the other machines' records and last this machine's own
 * record, which is where loading stops. Loading walks the text with a single Reader, shared by the
 * line loop and the functions that take the counted record bytes after a line, so a function that
 * succeeds must leave it at the start of the next line. A line that does not parse gives up the
 * whole load for an empty memory, so a half-read agreement is not used.
 */
#include "core/sync/SyncMemory.h"

#include <sstream>

#include "core/HexBytes.h"
#include "core/WholeNumber.h"
#include "core/sync/RemoteLayout.h"
#include "platform/Files.h"
#include "platform/Paths.h"

// "QuilPik sync agreement 1", "machine <id>", then a line "seen <slot> <id>
// <hash|-> <texts>" for each state taken into account, a line "read <id> <number> <name hex>
// <read|refused> <bytes>" for each other machine followed by that many bytes of its record,
// and last "own <number> <bytes>" with this machine's own record.
namespace {

constexpr const char* MemoryName = "agreement.txt";
constexpr const char* FirstLine = "QuilPik sync agreement 1";

std::string MemoryFile(const std::string& syncFolder)
{
    return syncFolder + platform::PathSeparator + MemoryName;
}

class Reader {
public:
    // Keeps a view, not a copy: the text must outlive the reader and the views that Bytes hands
    // out.
    explicit Reader(std::string_view text) : text_(text) {}

    bool Line(std::string& line)
    {
        // A last piece without a line feed does not count as a line, so a file cut off inside a
        // line fails to load.
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos)
            return false;
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }
    bool Bytes(std::size_t count, std::string_view& bytes)
    {
        // The count comes from the file, so it is compared with what is left; adding it to at_
        // first could wrap around for a huge count and pass the test.
        if (text_.size() - at_ < count)
            return false;
        bytes = text_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

bool ReadSeen(std::istringstream& fields, SyncMemory& memory)
{
    std::string slotText, id, hash, texts, rest;
    int slot = 0;
    // Reading rest must fail: a line with a field too many is refused like one with too few. The
    // slot's range is checked here because Seen throws for a slot outside it.
    if (!(fields >> slotText >> id >> hash >> texts) || (fields >> rest) || !ParseWhole(slotText, slot) || slot < 1 ||
        slot > SlotCount || !IsHexDigits(id, MachineIdLength) || !(hash == "-" || IsHexDigits(hash, HashLength)) ||
        !IsHexDigits(texts, HashLength))
        return false;
    // "-" stands for an empty hash, since an empty field would be lost between the spaces. A
    // second line for the same slot and machine replaces the first.
    memory.Seen(slot)[id] = SlotKey{hash == "-" ? std::string() : hash, texts};
    return true;
}

bool ReadTheirs(std::istringstream& fields, Reader& reader, SyncMemory& memory)
{
    std::string id, number, name, state, length, rest;
    SyncMemory::Read read;
    std::size_t bytes = 0;
    if (!(fields >> id >> number >> name >> state >> length) || (fields >> rest) || !IsHexDigits(id, MachineIdLength) ||
        !ParseWhole(number, read.number) || !BytesFromHex(name) || (state != "read" && state != "refused") ||
        !ParseWhole(length, bytes))
        return false;
    read.name = *BytesFromHex(name);
    read.refused = state == "refused";
    // The record's bytes are taken for a refused machine too, which moves the reader on to the
    // next line; such a record is then left empty.
    std::string_view text;
    if (!reader.Bytes(bytes, text))
        return false;
    if (!read.refused) {
        // The id of the line is passed on, so a record that names another machine fails here.
        auto record = ParseRecord(text, id);
        if (!record)
            return false;
        read.record = std::move(*record);
    }
    memory.read[id] = std::move(read);
    return true;
}

bool ReadOwn(std::istringstream& fields, Reader& reader, const std::string& machine, SyncMemory& memory)
{
    std::string number, length, rest;
    std::size_t bytes = 0;
    std::string_view text;
    // The length first: read after the number, it came back wrong in the mingw-w64 build
    // under Wine (a reason in the build not found), and nothing agreed on was remembered.
    if (!(fields >> number >> length) || (fields >> rest) || !ParseWhole(length, bytes) ||
        !ParseWhole(number, memory.ownNumber) || !reader.Bytes(bytes, text))
        return false;
    // Number 0 means that nothing was published yet, and so goes with a length of 0.
    if (memory.ownNumber == 0)
        return text.empty();
    auto own = ParseRecord(text, machine);
    if (!own)
        return false;
    memory.own = std::move(*own);
    return reader.AtEnd();
}

}  // namespace

SyncMemory LoadSyncMemory(const std::string& syncFolder, const std::string& machine)
{
    const auto content = platform::ReadWholeFile(MemoryFile(syncFolder));
    // The line feed after the id belongs to the head, so that an id that merely begins with this
    // one does not match.
    const std::string head = std::string(FirstLine) + "\nmachine " + machine + "\n";
    if (!content || !content->starts_with(head))
        return {};
    Reader reader(std::string_view(*content).substr(head.size()));
    SyncMemory memory;
    for (std::string line; reader.Line(line);) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        const bool read = word == "seen"   ? ReadSeen(fields, memory)
                          : word == "read" ? ReadTheirs(fields, reader, memory)
                          : word == "own"  ? ReadOwn(fields, reader, machine, memory)
                                           : false;
        if (!read)
            return {};
        if (word == "own")
            return memory;
    }
    // The lines ran out before an own line, so the file is not whole.
    return {};
}

platform::Result<void> StoreSyncMemory(const std::string& syncFolder, const std::string& machine,
                                       const SyncMemory& memory)
{
    std::ostringstream text;
    text << FirstLine << "\nmachine " << machine << "\n";
    for (int slot = 1; slot <= SlotCount; ++slot) {
        for (const auto& [id, key] : memory.Seen(slot))
            text << "seen " << slot << ' ' << id << ' ' << (key.hash.empty() ? "-" : key.hash) << ' ' << key.texts
                 << "\n";
    }
    for (const auto& [id, read] : memory.read) {
        // A refused machine is stored with its number and name but a length of 0; loading gives
        // back the same refused entry.
        const std::string record = read.refused ? std::string() : RecordText(read.record);
        // No line feed is added after the record: its text ends with one already, counted in the
        // length, and the next line starts right behind it.
        text << "read " << id << ' ' << read.number << ' ' << HexBytes(read.name) << ' '
             << (read.refused ? "refused" : "read") << ' ' << record.size() << "\n"
             << record;
    }
    const std::string own = memory.ownNumber > 0 ? RecordText(memory.own) : std::string();
    text << "own " << memory.ownNumber << ' ' << own.size() << "\n" << own;
    if (auto made = platform::CreateFolders(syncFolder); !made)
        return made;
    return platform::WriteWholeFile(MemoryFile(syncFolder), text.str());
}
