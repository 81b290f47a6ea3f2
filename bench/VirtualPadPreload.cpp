// Loaded into the program (LD_PRELOAD) for bench_window's start-up with a game controller
// attached: when the program starts SDL's game-controller part, a controller is plugged in
// at once (SDL's virtual joystick, which SDL maps as a game controller), which the program
// then finds, opens and reads as it would a real one.
#include <dlfcn.h>

#include <SDL.h>

extern "C" int SDL_InitSubSystem(Uint32 flags)
{
    using Init = int (*)(Uint32);
    static const auto init = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int status = init(flags);
    static bool plugged = false;
    if (status == 0 && (flags & SDL_INIT_GAMECONTROLLER) && !plugged) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "bench pad";
        plugged = SDL_JoystickAttachVirtualEx(&desc) >= 0;
    }
    return status;
}
