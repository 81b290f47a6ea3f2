// Loaded into the program (LD_PRELOAD) for bench_window's start-up with a game controller
// attached: when the program loads SDL's library, a controller is plugged in at once (SDL's
// virtual joystick, which SDL maps as a game controller), which the program then finds,
// opens and reads as it would a real one. SDL's controller part is started for it here, as
// the program then starts it too.
#include <cstring>

#include <dlfcn.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace {

template <typename Function>
Function Find(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

void PlugIn(void* sdl)
{
    const auto setMainReady = Find<decltype(&SDL_SetMainReady)>(sdl, "SDL_SetMainReady");
    const auto setHint = Find<decltype(&SDL_SetHint)>(sdl, "SDL_SetHint");
    const auto init = Find<decltype(&SDL_InitSubSystem)>(sdl, "SDL_InitSubSystem");
    const auto attach = Find<decltype(&SDL_JoystickAttachVirtualEx)>(sdl, "SDL_JoystickAttachVirtualEx");
    if (!setMainReady || !setHint || !init || !attach)
        return;
    setMainReady();
    setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (init(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "bench pad";
    attach(&desc);
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    void* library = open(file, mode);
    static bool plugged = false;
    if (library && file && std::strstr(file, "libSDL2") && !plugged) {
        plugged = true;
        PlugIn(library);
    }
    return library;
}
