#pragma once

#include <concepts>
#include <functional>
#include <memory>

// Holds a window that is made the first time it is used and then kept, with all it holds,
// until the holder goes: the program starts without the cost of windows it may never show.
//
// The window is made from references to the holder's arguments, which must outlive the
// holder, as objects declared before it in the same scope do. The window goes with its
// holder, so before the windows of holders declared earlier, which it may use.
template <class Window>
class OnFirstUse {
public:
    template <class... Parts>
        requires std::constructible_from<Window, Parts&...>
    explicit OnFirstUse(Parts&... parts)
        : make_([... kept = std::ref(parts)] { return std::make_unique<Window>(kept.get()...); })
    {
    }

    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    Window& operator*()
    {
        if (!window_)
            window_ = make_();
        return *window_;
    }

    Window* operator->() { return &**this; }

private:
    std::function<std::unique_ptr<Window>()> make_;
    std::unique_ptr<Window> window_;
};
