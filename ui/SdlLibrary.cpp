/*
 * Loads SDL while the program runs and gathers its functions in a table of pointers, so that a
 * missing library is a null result from Load and not a failed start. The table is all or nothing:
 * one function not found and there is none.
 */
#include "ui/SdlLibrary.h"

#include <optional>

#include <QLibrary>

namespace {

template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& function)
{
    // Nothing checks this cast: the type comes from the field passed in, which must be declared
    // with the signature of the SDL function named.
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

std::optional<SdlLibrary> Loaded()
{
    // Kept loaded for the rest of the run: SDL's threads and handlers live in it.
    QLibrary library(QStringLiteral(QUILPIK_SDL_LIBRARY));
    if (!library.load())
        return std::nullopt;
    SdlLibrary sdl{};
    if (Resolve(library, "SDL_SetMainReady", sdl.SetMainReady) && Resolve(library, "SDL_SetHint", sdl.SetHint) &&
        Resolve(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
        Resolve(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
        Resolve(library, "SDL_PumpEvents", sdl.PumpEvents) && Resolve(library, "SDL_PeepEvents", sdl.PeepEvents) &&
        Resolve(library, "SDL_FlushEvents", sdl.FlushEvents) &&
        Resolve(library, "SDL_NumJoysticks", sdl.NumJoysticks) &&
        Resolve(library, "SDL_IsGameController", sdl.IsGameController) &&
        Resolve(library, "SDL_JoystickGetDeviceInstanceID", sdl.JoystickGetDeviceInstanceID) &&
        Resolve(library, "SDL_JoystickInstanceID", sdl.JoystickInstanceID) &&
        Resolve(library, "SDL_GameControllerOpen", sdl.GameControllerOpen) &&
        Resolve(library, "SDL_GameControllerClose", sdl.GameControllerClose) &&
        Resolve(library, "SDL_GameControllerGetJoystick", sdl.GameControllerGetJoystick) &&
        Resolve(library, "SDL_GameControllerGetAxis", sdl.GameControllerGetAxis))
        return sdl;
    // QLibrary's destructor does not unload, so giving up has to do it here, while on success the
    // pointers outlive this local object.
    library.unload();
    return std::nullopt;
}

}  // namespace

const SdlLibrary* SdlLibrary::Load()
{
    // The first call's outcome stands for the whole run: a failed load is not tried again.
    static const std::optional<SdlLibrary> sdl = Loaded();
    return sdl ? &*sdl : nullptr;
}
