#include "VirtualPad.h"

#include <QTest>

namespace {

constexpr int ReadWithinMs = 5000;

}  // namespace

VirtualPad::VirtualPad()
{
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        static_cast<void>(Plug());
}

VirtualPad::~VirtualPad()
{
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Every button and axis of a game controller, in SDL's order, so that SDL's mapping of a
// virtual controller makes each the one of that name. Opened here too, as a game controller,
// so that SDL reports it as one from its first reading on, whenever the program opens it.
bool VirtualPad::Plug()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "QuilPik test pad";
    stickX_ = 0;
    stickY_ = 0;
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0)
        return false;
    controller_ = SDL_GameControllerOpen(device_);
    return controller_ != nullptr;
}

void VirtualPad::Unplug()
{
    if (controller_)
        SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    if (device_ >= 0)
        SDL_JoystickDetachVirtual(device_);
    device_ = -1;
}

// A change waits for the one before it to be read (a test may make it from within a box that
// the one before opened), or the program would see neither.
bool VirtualPad::Set(SDL_GameControllerButton button, Uint8 state)
{
    const auto read = [&](Uint8 wanted) {
        return QTest::qWaitFor([&] { return SDL_GameControllerGetButton(controller_, button) == wanted; },
                               ReadWithinMs);
    };
    return Plugged() && read(state == SDL_PRESSED ? SDL_RELEASED : SDL_PRESSED) &&
           SDL_JoystickSetVirtualButton(Joystick(), button, state) == 0 && read(state);
}

bool VirtualPad::Hold(SDL_GameControllerButton button)
{
    return Set(button, SDL_PRESSED);
}

bool VirtualPad::Let(SDL_GameControllerButton button)
{
    return Set(button, SDL_RELEASED);
}

bool VirtualPad::Click(SDL_GameControllerButton button)
{
    return Hold(button) && Let(button);
}

bool VirtualPad::Push(int x, int y)
{
    const auto read = [&](int wantedX, int wantedY) {
        return QTest::qWaitFor(
            [&] {
                return SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) == wantedX &&
                       SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) == wantedY;
            },
            ReadWithinMs);
    };
    if (!Plugged() || !read(stickX_, stickY_))
        return false;
    stickX_ = x;
    stickY_ = y;
    return SDL_JoystickSetVirtualAxis(Joystick(), SDL_CONTROLLER_AXIS_LEFTX, Sint16(x)) == 0 &&
           SDL_JoystickSetVirtualAxis(Joystick(), SDL_CONTROLLER_AXIS_LEFTY, Sint16(y)) == 0 && read(x, y);
}
