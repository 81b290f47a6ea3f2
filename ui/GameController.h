#pragma once

#include <memory>

#include <QKeySequence>
#include <QVariant>
#include <QWidget>

// A game controller (the Steam Deck's, an Xbox, PlayStation or Switch pad) drives the windows
// as the keyboard does: each button becomes a key that the windows already know, sent to the
// focused widget of the active window, or of its open menu. The D-pad and the left stick are
// the arrows, repeating while held; A is Enter, B Esc, X Ctrl+H, Y the Menu key, Back (View)
// F6, the shoulder buttons Page Up and Page Down; Start clicks the active window's start
// button. Controllers may come and go at any time. Input is read only while a window of the
// program is active: what the player does in the game moves nothing here.
class GameController {
public:
    // Listens from the end of the window's first drawing on, so that the start-up never waits
    // for the controllers; the window must outlive this.
    explicit GameController(QWidget& firstWindow);
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The key that A sends to this widget and what it holds, where Enter does something else
    // there (in the slot grid Enter edits a cell).
    static void SetAcceptKey(QWidget& widget, const QKeySequence& key)
    {
        widget.setProperty(AcceptKeyProperty, QVariant::fromValue(key));
    }
    static constexpr char AcceptKeyProperty[] = "gameControllerAcceptKey";

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};
