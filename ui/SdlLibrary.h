#pragma once

// The program has its own main(); SDL is only a library here.
#define SDL_MAIN_HANDLED
#include <SDL.h>

// SDL's functions that the game controller calls, found in SDL's shared library when the
// controllers are first looked for. SDL as Debian builds it pulls in some fifty libraries
// (sound, video, compression): loaded with the program, they made every start-up slower,
// with or without a controller. The functions keep SDL's own types.
struct SdlLibrary {
    decltype(&SDL_SetMainReady) SetMainReady;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_PumpEvents) PumpEvents;
    decltype(&SDL_PeepEvents) PeepEvents;
    decltype(&SDL_FlushEvents) FlushEvents;
    decltype(&SDL_NumJoysticks) NumJoysticks;
    decltype(&SDL_IsGameController) IsGameController;
    decltype(&SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID;
    decltype(&SDL_JoystickInstanceID) JoystickInstanceID;
    decltype(&SDL_GameControllerOpen) GameControllerOpen;
    decltype(&SDL_GameControllerClose) GameControllerClose;
    decltype(&SDL_GameControllerGetJoystick) GameControllerGetJoystick;
    decltype(&SDL_GameControllerGetAxis) GameControllerGetAxis;

    // Null where SDL's library cannot be loaded, or lacks one of them; loaded once, from any thread.
    static const SdlLibrary* Load();
};
