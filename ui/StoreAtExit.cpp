/*
 * Registers a single exit hook, however many objects are made; it reaches the keeper through the
 * object made last, for as long as that one lives.
 */
#include "ui/StoreAtExit.h"

#include <cstdlib>

#include "core/SlotKeeper.h"
#include "ui/UnseenStores.h"

StoreAtExit* StoreAtExit::alive_ = nullptr;

StoreAtExit::StoreAtExit(SlotKeeper& keeper) : keeper_(keeper)
{
    static const bool registered = std::atexit(Store) == 0;
    static_cast<void>(registered);
    alive_ = this;
}

StoreAtExit::~StoreAtExit()
{
    if (alive_ == this)
        alive_ = nullptr;
}

void StoreAtExit::Store()
{
    if (alive_)
        StoreChangesUnseen(alive_->keeper_);
}
