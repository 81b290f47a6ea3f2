#include "ui/GameController.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

#include "ui/SdlLibrary.h"
#include "ui/WidgetNames.h"

namespace {

// The controllers are read on the program's own thread, from its event loop, this often while
// one is attached and a window of the program is active; with none attached, whether one came
// is looked at once a second. A thread waiting in SDL_WaitEventTimeout would cost more: without
// SDL's video part that wait looks at the controllers every millisecond.
// How long after the window's first drawing SDL is loaded.
constexpr int LoadAfterFirstDrawing = 1000;
constexpr int ReadEveryMs = 16;
constexpr int LookForControllersEveryMs = 1000;
// A held direction repeats as a held key does: after this long, then at the keyboard's rate.
constexpr int RepeatDelayMs = 400;
// The left stick is pushed past the first of these (of 32767), and let go within the second.
constexpr int StickPushed = 16000;
constexpr int StickLetGo = 10000;
// Where a held direction comes from: a D-pad button, or the left stick.
constexpr int Stick = -1;

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

std::optional<Qt::Key> ArrowOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Qt::Key_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Qt::Key_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Qt::Key_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Qt::Key_Right;
    default:
        return std::nullopt;
    }
}

// The keys of the other buttons but A and Start, which depend on the window.
std::optional<Key> KeyOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
        return Key{Qt::Key_Escape};
    case SDL_CONTROLLER_BUTTON_X:
        return Key{Qt::Key_H, Qt::ControlModifier};
    case SDL_CONTROLLER_BUTTON_Y:
        return Key{Qt::Key_Menu};
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key{Qt::Key_F6};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Key{Qt::Key_PageUp};
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Key{Qt::Key_PageDown};
    default:
        return std::nullopt;
    }
}

// The text a keyboard gives with the key, which line edits and dialogs look at.
QString TextOf(const Key& key)
{
    if (key.modifiers != Qt::NoModifier)
        return {};
    switch (key.key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

// Where the keyboard's keys go: the open menu, else the focused widget, else the active window.
QWidget* Receiver()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focused = QApplication::focusWidget())
        return focused;
    return QApplication::activeWindow();
}

// Enter, or the key that the receiver or a widget holding it names for A.
Key AcceptKeyFor(const QWidget& receiver)
{
    for (const QWidget* widget = &receiver; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        const QKeySequence keys = widget->property(GameController::AcceptKeyProperty).value<QKeySequence>();
        if (!keys.isEmpty())
            return {keys[0].key(), keys[0].keyboardModifiers()};
    }
    return {Qt::Key_Return};
}

void SendKey(QWidget& receiver, const Key& key, bool autoRepeat)
{
    QPointer<QWidget> alive(&receiver);
    QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, TextOf(key), autoRepeat);
    QCoreApplication::sendEvent(&receiver, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, TextOf(key), autoRepeat);
    QCoreApplication::sendEvent(&receiver, &release);
}

}  // namespace

class GameController::Listener : public QObject {
public:
    explicit Listener(QWidget& firstWindow) : firstWindow_(&firstWindow)
    {
        firstWindow.installEventFilter(this);
        read_.callOnTimeout(this, &Listener::Read);
        repeat_.setSingleShot(true);
        repeat_.callOnTimeout(this, &Listener::Repeat);
    }

    ~Listener() override
    {
        if (loader_)
            loader_->wait();
        for (const auto& [id, controller] : controllers_)
            sdl_->GameControllerClose(controller);
        if (sdl_)
            sdl_->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == firstWindow_ && event->type() == QEvent::Paint) {
            firstWindow_->removeEventFilter(this);
            // Loading SDL's library (and the fifty it pulls in) takes milliseconds and some
            // megabytes: a moment after the window's first drawing, once the start-up is over,
            // and on a thread of its own, so that no drawing of the window waits for it.
            QTimer::singleShot(LoadAfterFirstDrawing, this, [this] {
                loader_.reset(QThread::create([] { static_cast<void>(SdlLibrary::Load()); }));
                connect(loader_.get(), &QThread::finished, this, &Listener::Start);
                loader_->start(QThread::LowPriority);
            });
        }
        return false;
    }

private:
    struct Held {
        SDL_JoystickID controller;
        int source;
        Qt::Key arrow;
    };

    // SDL's controller part alone: no video, no sound. Without it (no SDL on the machine, or
    // SDL found no way to reach the system's controllers) the keyboard and the mouse go on alone.
    void Start()
    {
        const SdlLibrary* sdl = SdlLibrary::Load();
        if (!sdl)
            return;
        sdl->SetMainReady();
        // SIGINT and SIGTERM stay the program's own: SDL would make them into an event of its own.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return;
        sdl_ = sdl;
        for (int device = 0; device < sdl_->NumJoysticks(); ++device)
            Open(device);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, &Listener::StateChanged);
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            Read();
    }

    // What the controllers did while no window of the program was active (the player's moves
    // in the game) is dropped; controllers that came or went meanwhile count.
    void StateChanged(Qt::ApplicationState state)
    {
        StopRepeat();
        if (state != Qt::ApplicationActive) {
            read_.stop();
            return;
        }
        sdl_->PumpEvents();
        sdl_->FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
        sticks_.clear();
        Read();
    }

    void Read()
    {
        sdl_->PumpEvents();
        SDL_Event event;
        while (sdl_->PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
            Handle(event);
        read_.start(controllers_.empty() ? LookForControllersEveryMs : ReadEveryMs);
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            ButtonDown(event.cbutton.which, event.cbutton.button);
            break;
        case SDL_CONTROLLERBUTTONUP:
            Let(event.cbutton.which, event.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                StickMoved(event.caxis.which);
            break;
        default:
            break;
        }
    }

    // A controller that is open already (found at the start and announced too) is kept as it is.
    void Open(int device)
    {
        if (!sdl_->IsGameController(device) || controllers_.count(sdl_->JoystickGetDeviceInstanceID(device)))
            return;
        if (SDL_GameController* controller = sdl_->GameControllerOpen(device))
            controllers_[sdl_->JoystickInstanceID(sdl_->GameControllerGetJoystick(controller))] = controller;
    }

    void Close(SDL_JoystickID id)
    {
        const auto found = controllers_.find(id);
        if (found == controllers_.end())
            return;
        sdl_->GameControllerClose(found->second);
        controllers_.erase(found);
        sticks_.erase(id);
        if (held_ && held_->controller == id)
            StopRepeat();
    }

    void ButtonDown(SDL_JoystickID id, Uint8 button)
    {
        if (const std::optional<Qt::Key> arrow = ArrowOf(button))
            Hold({id, button, *arrow});
        else if (button == SDL_CONTROLLER_BUTTON_A)
            Later([] {
                if (QWidget* receiver = Receiver())
                    SendKey(*receiver, AcceptKeyFor(*receiver), false);
            });
        else if (button == SDL_CONTROLLER_BUTTON_START)
            Later(ClickStartButton);
        else if (const std::optional<Key> key = KeyOf(button))
            SendLater(*key, false);
    }

    void StickMoved(SDL_JoystickID id)
    {
        SDL_GameController* controller = controllers_.count(id) ? controllers_[id] : nullptr;
        if (!controller)
            return;
        const int x = sdl_->GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        const int y = sdl_->GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        const std::optional<Qt::Key> was = sticks_[id];
        std::optional<Qt::Key> now;
        if (std::max(std::abs(x), std::abs(y)) > (was ? StickLetGo : StickPushed)) {
            if (std::abs(x) > std::abs(y))
                now = x > 0 ? Qt::Key_Right : Qt::Key_Left;
            else
                now = y > 0 ? Qt::Key_Down : Qt::Key_Up;
        }
        if (now == was)
            return;
        sticks_[id] = now;
        Let(id, Stick);
        if (now)
            Hold({id, Stick, *now});
    }

    void Hold(const Held& held)
    {
        held_ = held;
        SendLater({held.arrow}, false);
        repeat_.start(RepeatDelayMs);
    }

    void Let(SDL_JoystickID id, int source)
    {
        if (held_ && held_->controller == id && held_->source == source)
            StopRepeat();
    }

    void Repeat()
    {
        if (!held_)
            return;
        SendLater({held_->arrow}, true);
        repeat_.start(1000 / std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate()));
    }

    void StopRepeat()
    {
        held_.reset();
        repeat_.stop();
    }

    // Keys go out from the event loop, as the keyboard's do, reaching whichever widget has the
    // focus by then: a key that opens a box (whose own event loop then runs) must not hold up
    // this reading, and the next key must find the box.
    template <class Delivery>
    void Later(Delivery delivery)
    {
        QMetaObject::invokeMethod(
            this,
            [delivery] {
                if (QGuiApplication::applicationState() == Qt::ApplicationActive)
                    delivery();
            },
            Qt::QueuedConnection);
    }

    void SendLater(const Key& key, bool autoRepeat)
    {
        Later([key, autoRepeat] {
            if (QWidget* receiver = Receiver())
                SendKey(*receiver, key, autoRepeat);
        });
    }

    // The active window's start button, when it has one that can be pressed and no menu is open.
    static void ClickStartButton()
    {
        QWidget* window = QApplication::activeWindow();
        if (!window || QApplication::activePopupWidget())
            return;
        auto* start = window->findChild<QPushButton*>(widget_names::StartButton);
        if (start && start->isVisible() && start->isEnabled())
            start->click();
    }

    QPointer<QWidget> firstWindow_;
    std::unique_ptr<QThread> loader_;
    // Set once SDL's controller part has started.
    const SdlLibrary* sdl_ = nullptr;
    QTimer read_;
    QTimer repeat_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    // The direction each controller's left stick is pushed in.
    std::map<SDL_JoystickID, std::optional<Qt::Key>> sticks_;
    std::optional<Held> held_;
};

GameController::GameController(QWidget& firstWindow) : listener_(std::make_unique<Listener>(firstWindow)) {}

GameController::~GameController() = default;
