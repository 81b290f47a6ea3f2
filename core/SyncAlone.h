#pragma once

#include <ostream>
#include <string>

class UserInterface;
class WorkObserver;

// "QUILPIK --sync": one sync of the slots of the data folder that the executable's path gives,
// without a window and without the game, for timers, scripts and a launcher's hooks. Each
// slot that changed is a line on `out`; what the windows would show goes to `ui` (standard
// error). The exit status: 0 when the sync got through, 2 when it kept another machine's save
// in a slot's history beside this one's, 1 when it could not sync (no place set, the place
// unreachable, another copy of the program running).
[[nodiscard]] int SyncAlone(const std::string& executablePath, UserInterface& ui, WorkObserver& work,
                            std::ostream& out);
