#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/Places.h"

// The mark that the name column shows for a slot without a save. Never stored.
inline constexpr const char* EmptyMark = "（空き）";
// The mark for a slot that cannot hold a save: its folder or its save is something else
// (a link, a file where the folder belongs, a folder where the save belongs, the game's
// own folder). Never stored; the slot is neither free nor occupied.
inline constexpr const char* DamagedMark = "（破損）";

// A name or comment as the settings file held it. Bytes that do not come back the same
// from the text shown (bytes that are not code page 932, written by another tool or a
// damaged disk) are kept, so that they go back to disk exactly as they came until the
// text is replaced.
struct StoredText {
    std::string text;
    std::optional<std::string> asRead;
    friend bool operator==(const StoredText&, const StoredText&) = default;
};

struct SlotRow {
    SlotRow() = default;
    SlotRow(std::string name_, std::string saveTime_, std::string comment_,
            std::optional<std::string> nameAsRead_ = {}, std::optional<std::string> commentAsRead_ = {})
        : name(std::move(name_)), saveTime(std::move(saveTime_)), comment(std::move(comment_)),
          nameAsRead(std::move(nameAsRead_)), commentAsRead(std::move(commentAsRead_))
    {
    }

    std::string name;
    std::string saveTime;  // empty exactly when the slot is shown as empty
    std::string comment;
    // The settings file's own bytes of the name and the comment, where the texts above
    // cannot give them back (see StoredText).
    std::optional<std::string> nameAsRead;
    std::optional<std::string> commentAsRead;
    bool damaged = false;

    [[nodiscard]] bool Occupied() const { return !saveTime.empty(); }
    // A slot that can take a save and holds none.
    [[nodiscard]] bool Free() const { return !Occupied() && !damaged; }
    void SetName(StoredText stored)
    {
        name = std::move(stored.text);
        nameAsRead = std::move(stored.asRead);
    }
    void SetComment(StoredText stored)
    {
        comment = std::move(stored.text);
        commentAsRead = std::move(stored.asRead);
    }
    friend bool operator==(const SlotRow&, const SlotRow&) = default;
};

// The eight slots as the main window shows them, numbered 1 to 8.
class SlotTable {
public:
    SlotTable();

    SlotRow& operator[](int slot) { return rows_.at(slot - 1); }
    const SlotRow& operator[](int slot) const { return rows_.at(slot - 1); }

    void MarkEmpty(int slot);
    void MarkDamaged(int slot);
    [[nodiscard]] bool AnyOccupied() const;

private:
    std::array<SlotRow, SlotCount> rows_;
};

// The slot copied with Ctrl+C, with its row as it was at that moment. Slot 0: nothing copied.
struct SlotClipboard {
    int slot = 0;
    SlotRow row;
};

// Why a name or comment cannot be stored as typed.
enum class TextRefusal {
    None,
    LineBreak,         // a stored value is one line
    NotInCodePage932,  // the settings file holds code page 932, like the Windows program's
    EmptySlot,         // only a slot that holds a save has a name and a comment
};

// Whether the text can go into the settings file as it is.
[[nodiscard]] TextRefusal CheckStorable(const std::string& text);

// Whether an edit in progress may leave the text so: nothing that cannot be stored is
// typed in, while replacement characters that stand for damaged bytes of the settings file
// may stay until the user has removed them (the text is stored only then).
[[nodiscard]] bool EditAllowed(const std::string& text);
