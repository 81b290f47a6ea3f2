#pragma once

#include <concepts>
#include <functional>
#include <memory>

// A window that is made the first time it is used and then kept, with all it holds, until
// the holder goes. The program starts without the cost of windows it may never show.
//
// The holder keeps references to the objects the window is made from, so these must outlive
// it, as objects made before it in the same scope do; a window is destroyed with its holder,
// before any window made from holders declared earlier.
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
