#include "platform/TopLevelWindows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows are looked up the way FindWindow looks them up on Windows: every top-level window
// counts, shown or not. A minimised window is unmapped on X11, and a window that Qt has
// created but not shown yet is unmapped too; both must count, or the game could run twice
// next to us, or a second copy of the program could start while the first one comes up.
namespace platform {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// A connection that the program already holds to its display (the toolkit's own), when it
// has handed one over; the lookups then open none of their own.
xcb_connection_t* given = nullptr;

// The given connection, or else one to $DISPLAY of the lookups' own, opened on first use and
// kept: opening one took longer than the lookups made through it. One of their own that broke
// (the X server went away) or was made for another $DISPLAY is opened anew. Null without a
// display.
xcb_connection_t* Display()
{
    if (given)
        return xcb_connection_has_error(given) ? nullptr : given;
    static std::unique_ptr<xcb_connection_t, Disconnect> connection;
    static std::string madeFor;
    const char* display = std::getenv("DISPLAY");
    const std::string wanted = display ? display : "";
    if (!connection || xcb_connection_has_error(connection.get()) || wanted != madeFor) {
        connection.reset(xcb_connect(nullptr, nullptr));
        madeFor = wanted;
    }
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    // What the server sends every client queues up here; nothing else reads it.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection.get()))
        std::free(event);
    return connection.get();
}

// The error of a lookup on a window that went meanwhile, taken with its reply and dropped:
// on a connection the toolkit reads, it would otherwise land among the toolkit's events.
class DroppedError {
public:
    DroppedError() = default;
    DroppedError(const DroppedError&) = delete;
    DroppedError& operator=(const DroppedError&) = delete;
    ~DroppedError() { std::free(error_); }
    operator xcb_generic_error_t**() { return &error_; }

private:
    xcb_generic_error_t* error_ = nullptr;
};

struct Atoms {
    xcb_atom_t netWmName;
    xcb_atom_t utf8String;
    xcb_atom_t compoundText;
    xcb_atom_t wmState;
    xcb_atom_t netActiveWindow;
};

Atoms InternAtoms(xcb_connection_t* connection)
{
    const std::string_view names[] = {"_NET_WM_NAME", "UTF8_STRING", "COMPOUND_TEXT",
                                      "WM_STATE", "_NET_ACTIVE_WINDOW"};
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (std::string_view name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()),
                                          name.data()));
    std::vector<xcb_atom_t> atoms;
    for (xcb_intern_atom_cookie_t cookie : cookies) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookie, DroppedError()));
        atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4]};
}

// One property of each window. All requests go out before the first answer is read, so a
// desktop full of windows costs one round trip. A window that has gone meanwhile gives null.
std::vector<Reply<xcb_get_property_reply_t>> PropertyOfEach(
    xcb_connection_t* connection, const std::vector<xcb_window_t>& windows, xcb_atom_t property,
    uint32_t longs)
{
    std::vector<xcb_get_property_cookie_t> cookies;
    for (xcb_window_t window : windows)
        cookies.push_back(xcb_get_property(connection, 0, window, property,
                                           XCB_GET_PROPERTY_TYPE_ANY, 0, longs));
    std::vector<Reply<xcb_get_property_reply_t>> replies;
    for (xcb_get_property_cookie_t cookie : cookies)
        replies.emplace_back(xcb_get_property_reply(connection, cookie, DroppedError()));
    return replies;
}

// The children of each window, bottom of the stacking order first.
std::vector<std::vector<xcb_window_t>> ChildrenOfEach(xcb_connection_t* connection,
                                                      const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t window : windows)
        cookies.push_back(xcb_query_tree(connection, window));
    std::vector<std::vector<xcb_window_t>> children;
    for (xcb_query_tree_cookie_t cookie : cookies) {
        const Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(connection, cookie, DroppedError()));
        if (!reply) {
            children.emplace_back();
            continue;
        }
        const xcb_window_t* first = xcb_query_tree_children(reply.get());
        children.emplace_back(first, first + xcb_query_tree_children_length(reply.get()));
    }
    return children;
}

// An application's top-level window.
struct ClientWindow {
    xcb_window_t window;
    xcb_window_t root;
    std::size_t stackingPlace;  // of its child of the root; higher is nearer the front
    bool minimised;
};

constexpr uint32_t kIconicState = 3;

bool HasWmState(const xcb_get_property_reply_t* state)
{
    return state && state->format == 32 && state->value_len > 0;
}

bool IsIconic(const xcb_get_property_reply_t* state)
{
    return HasWmState(state) &&
           *static_cast<const uint32_t*>(xcb_get_property_value(state)) == kIconicState;
}

// Window managers mark the application windows they manage with WM_STATE and put each into
// a frame of their own, a child of the root, sometimes with a decoration window or two in
// between. A child of the root without WM_STATE and without a marked window inside is
// a window that no window manager manages (there is none, or it was withdrawn).
std::vector<ClientWindow> ClientWindows(xcb_connection_t* connection, const Atoms& atoms)
{
    constexpr int kFrameDepth = 4;
    std::vector<ClientWindow> clients;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        const xcb_window_t root = screen.data->root;
        const std::vector<xcb_window_t> tops = ChildrenOfEach(connection, {root}).front();
        std::vector<bool> holdsClient(tops.size(), false);

        std::vector<xcb_window_t> level = tops;
        std::vector<std::size_t> levelTop(tops.size());
        for (std::size_t i = 0; i < tops.size(); ++i)
            levelTop[i] = i;
        for (int depth = 0; !level.empty(); ++depth) {
            const auto states = PropertyOfEach(connection, level, atoms.wmState, 1);
            std::vector<xcb_window_t> frames;
            std::vector<std::size_t> frameTop;
            for (std::size_t i = 0; i < level.size(); ++i) {
                if (HasWmState(states[i].get())) {
                    clients.push_back({level[i], root, levelTop[i], IsIconic(states[i].get())});
                    holdsClient[levelTop[i]] = true;
                } else {
                    frames.push_back(level[i]);
                    frameTop.push_back(levelTop[i]);
                }
            }
            if (depth == kFrameDepth)
                break;
            const auto children = ChildrenOfEach(connection, frames);
            level.clear();
            levelTop.clear();
            for (std::size_t i = 0; i < frames.size(); ++i) {
                level.insert(level.end(), children[i].begin(), children[i].end());
                levelTop.insert(levelTop.end(), children[i].size(), frameTop[i]);
            }
        }
        for (std::size_t i = 0; i < tops.size(); ++i) {
            if (!holdsClient[i])
                clients.push_back({tops[i], root, i, false});
        }
    }
    return clients;
}

std::string Utf8FromLatin1(std::string_view text)
{
    std::string utf8;
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

std::string_view Bytes(const xcb_get_property_reply_t* property)
{
    return {static_cast<const char*>(xcb_get_property_value(property)),
            static_cast<std::size_t>(xcb_get_property_value_length(property))};
}

// The title in UTF-8: _NET_WM_NAME, or else WM_NAME. Compound text without escape
// sequences is Latin-1; with them it switches to other character sets, which no title we
// look for needs, so such a title is taken as unknown.
std::optional<std::string> Title(const xcb_get_property_reply_t* netWmName,
                                 const xcb_get_property_reply_t* wmName, const Atoms& atoms)
{
    if (netWmName && netWmName->format == 8 && netWmName->type == atoms.utf8String)
        return std::string(Bytes(netWmName));
    if (!wmName || wmName->format != 8)
        return std::nullopt;
    const std::string_view bytes = Bytes(wmName);
    if (wmName->type == atoms.utf8String)
        return std::string(bytes);
    if (wmName->type == XCB_ATOM_STRING ||
        (wmName->type == atoms.compoundText && bytes.find('\x1b') == std::string_view::npos))
        return Utf8FromLatin1(bytes);
    return std::nullopt;
}

// The frontmost top-level window with exactly this title, compared byte for byte.
std::optional<ClientWindow> FindTopLevelWindow(xcb_connection_t* connection, const Atoms& atoms,
                                       const std::string& title)
{
    const std::vector<ClientWindow> clients = ClientWindows(connection, atoms);
    std::vector<xcb_window_t> windows;
    for (const ClientWindow& client : clients)
        windows.push_back(client.window);
    // A title longer than this cannot be equal; it is not read further.
    const auto longs = static_cast<uint32_t>(title.size() / 4 + 1);
    const auto netWmNames = PropertyOfEach(connection, windows, atoms.netWmName, longs);
    const auto wmNames = PropertyOfEach(connection, windows, XCB_ATOM_WM_NAME, longs);

    std::optional<ClientWindow> found;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (Title(netWmNames[i].get(), wmNames[i].get(), atoms) != title)
            continue;
        if (!found || clients[i].stackingPlace > found->stackingPlace)
            found = clients[i];
    }
    return found;
}

}  // namespace

void UseDisplayConnection(void* connection)
{
    given = static_cast<xcb_connection_t*>(connection);
}

bool TopLevelWindowExists(const std::string& title)
{
    xcb_connection_t* display = Display();
    return display && FindTopLevelWindow(display, InternAtoms(display), title).has_value();
}

bool TopLevelWindowsCanBeSeen()
{
    return Display() != nullptr;
}

// The window manager activates the window; the restack does it where no window manager
// runs. Activating a minimised window would restore it, so that one is only restacked.
bool BringTopLevelWindowToFront(const std::string& title)
{
    xcb_connection_t* display = Display();
    if (!display)
        return false;
    const Atoms atoms = InternAtoms(display);
    const std::optional<ClientWindow> found = FindTopLevelWindow(display, atoms, title);
    if (!found)
        return false;

    if (!found->minimised) {
        xcb_client_message_event_t activate{};
        activate.response_type = XCB_CLIENT_MESSAGE;
        activate.format = 32;
        activate.window = found->window;
        activate.type = atoms.netActiveWindow;
        activate.data.data32[0] = 2;  // from a pager or the like: the user asked for it
        activate.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(display, 0, found->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&activate));
    }
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // Checked, so that everything has reached the server when this returns.
    const Reply<xcb_generic_error_t> error(xcb_request_check(
        display, xcb_configure_window_checked(display, found->window,
                                               XCB_CONFIG_WINDOW_STACK_MODE, &above)));
    return !error;
}

}  // namespace platform
