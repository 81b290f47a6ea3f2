/*
 * Runs the keeper's store or stop and writes a failure to standard error, since the callers get no
 * result back.
 */
#include "ui/UnseenStores.h"

#include <iostream>

#include "core/SlotKeeper.h"

namespace {

// Stored is any result that tests false on failure and then has an error().
template <class Stored>
void Report(const SlotKeeper& keeper, const SettingsFile& file, const Stored& stored)
{
    if (!stored)
        std::cerr << keeper.Texts().FailureText(file, stored.error()) << std::endl;
}

}  // namespace

void StoreChangesUnseen(SlotKeeper& keeper)
{
    Report(keeper, keeper.Settings(), keeper.Texts().StoreChangesUnseen());
}

void StopUnseen(SlotKeeper& keeper)
{
    const SettingsFile file = keeper.Settings();  // the stop closes it
    Report(keeper, file, keeper.StopUnseen());
}
