#pragma once

#define SDL_MAIN_HANDLED
#include <SDL.h>

// A game controller that exists in this process only: SDL's virtual joystick, which SDL maps
// as a game controller, its buttons and left stick set by the test. The program reads it
// through SDL as it reads a real one. Each change returns once the program has read it (SDL
// takes a virtual joystick's state in when the program reads the controllers), or false after
// five seconds.
class VirtualPad {
public:
    // Plugged in.
    VirtualPad();
    // Unplugged.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    [[nodiscard]] bool Plugged() const { return controller_ != nullptr; }
    [[nodiscard]] bool Plug();
    void Unplug();

    [[nodiscard]] bool Hold(SDL_GameControllerButton button);
    [[nodiscard]] bool Let(SDL_GameControllerButton button);
    // Pressed and let go.
    [[nodiscard]] bool Click(SDL_GameControllerButton button);
    // The left stick, from -32768 to 32767 each way (right and down positive).
    [[nodiscard]] bool Push(int x, int y);

private:
    SDL_Joystick* Joystick() const { return SDL_GameControllerGetJoystick(controller_); }
    [[nodiscard]] bool Set(SDL_GameControllerButton button, Uint8 state);

    int device_ = -1;
    SDL_GameController* controller_ = nullptr;
    // Where the stick was last set.
    int stickX_ = 0;
    int stickY_ = 0;
};
