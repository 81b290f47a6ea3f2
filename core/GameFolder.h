#pragma once

#include <optional>
#include <string>

#include "core/Places.h"

// Why the game's folder cannot be used with the program's: it is a slot folder or the folder
// of the slots, through ".." or links (the registry's path may lead anywhere). A slot folder
// that is a link to the game's folder is a damaged slot instead (core/SlotOnDisk.h).
[[nodiscard]] std::optional<std::string> GameFolderClash(const Places& places);

// The slot whose folder is the game's folder; 0 for none.
[[nodiscard]] int SlotThatIsTheGameFolder(const Places& places);
