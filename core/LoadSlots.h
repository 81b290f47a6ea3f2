#pragma once

#include "core/RunState.h"
#include "core/SettingsFile.h"

class TextStore;

// Makes the slots what the slot folders and the settings file say: each slot damaged, free,
// or occupied by its save with the name and comment of its section. Clears the slot
// clipboard, and takes the history's limits, the sync's choice and the program's own section from the file,
// whose names and comments now count as stored.
void LoadSlots(RunState& run, TextStore& texts, const SettingsFile::Contents& settings);
