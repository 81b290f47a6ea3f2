#include "platform/TopLevelWindows.h"

#include <gtest/gtest.h>

#include "support/ScopedVariable.h"
#include "support/Within.h"

// The POSIX backend looks windows up on X11; these tests make their windows with xcb on the
// display in $DISPLAY.

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

// POSIX leaves it to the program to declare this. StandInGame copies its own environment from it.
extern char** environ;

namespace {

using platform::BringTopLevelWindowToFront;
using platform::TopLevelWindowExists;

// The values ICCCM gives the state in WM_STATE.
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

// A connection of the test's own. Its windows go when it closes.
class TestDisplay {
public:
    // The first null means the display in $DISPLAY, the second that the screen number is not
    // wanted. xcb_connect returns an object even when it fails, so IsOpen has to be asked before
    // use, and the destructor disconnects in either case.
    TestDisplay() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~TestDisplay() { xcb_disconnect(connection_); }
    // A copy would disconnect the same connection a second time.
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool IsOpen() const { return xcb_connection_has_error(connection_) == 0; }
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const
    {
        // The root of the first screen. This needs an open connection, as one in error has no
        // setup to read.
        return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }

    xcb_atom_t Atom(std::string_view name) const
    {
        // The 0 has the server make the atom if it does not exist yet, so a name nobody has used
        // still gets one. Each call waits for a reply from the server. The length is passed along
        // because a string_view need not end in a zero.
        const auto cookie =
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data());
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    xcb_window_t NewWindow(xcb_window_t parent, bool mapped = true)
    {
        // The client picks the id itself, so it can be used in further requests before the server
        // has seen the window. Nothing is certain to have reached the server until a call that
        // waits for a reply, such as Sync.
        const xcb_window_t window = xcb_generate_id(connection_);
        // The server puts a new window above its siblings, which the stacking test relies on.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, parent, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (mapped)
            xcb_map_window(connection_, window);
        return window;
    }

    void SetText(xcb_window_t window, std::string_view property, std::string_view type,
                 std::string_view bytes)
    {
        // Format 8 means single bytes, sent just as given, so a caller can also set text that is
        // not UTF-8.
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, Atom(property),
                            Atom(type), 8, static_cast<uint32_t>(bytes.size()), bytes.data());
    }

    // What a window manager puts on the windows it manages.
    void SetWmState(xcb_window_t window, uint32_t state)
    {
        // WM_STATE holds two 32-bit values, the state and the icon window, and is its own type.
        // The 2 passed below counts values and not bytes.
        const uint32_t value[] = {state, XCB_WINDOW_NONE};
        const xcb_atom_t wmState = Atom("WM_STATE");
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2,
                            value);
    }

    void Destroy(xcb_window_t window) { xcb_destroy_window(connection_, window); }

    // Returns once the server has carried out every request sent so far.
    void Sync()
    {
        // The question about the focus is asked only for its reply: the server works through a
        // connection's requests in order, so the reply means that those before it are done. The
        // answer itself is thrown away.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_),
                                            nullptr));
    }

    std::vector<xcb_window_t> StackingOrder()
    {
        // The server lists the root's children from the bottom to the top, so a later place in the
        // result means nearer to the front.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, Root()), nullptr),
            &std::free);
        if (!tree)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        // The children lie inside the reply, so they are copied out before the reply is freed.
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }

    // Takes the window manager's place: requests of other programs on the root's children
    // and the messages meant for the window manager come here. False when a window manager
    // already runs on this display.
    bool BecomeWindowManager()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        // Only one client at a time may ask for this mask on the root, and the server refuses a
        // second one with an error. The checked request brings that error back here instead of
        // leaving it among the events; null means it was granted.
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                               connection_, Root(), XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        return !error;
    }

    // The events that have come in so far.
    std::vector<std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>> Events()
    {
        // Waiting for the reply also reads in the events the server sent before it. The loop then
        // takes only what is already queued and does not wait for more.
        Sync();
        std::vector<std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>> events;
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_))
            events.emplace_back(event, &std::free);
        return events;
    }

private:
    xcb_connection_t* connection_;
};

// A higher place is nearer to the front. A window that is not in the list gives -1, which is below
// every real place.
int PlaceIn(const std::vector<xcb_window_t>& order, xcb_window_t window)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == window)
            return static_cast<int>(i);
    }
    return -1;
}

class TopLevelWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test's body, so Display() is not called while display_
        // is still empty.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server and DISPLAY is not set; scripts/test runs the "
                            "tests under xvfb-run";
        // An X server that has just lost its last client resets and refuses connections
        // for a moment; the connection held here keeps it from resetting during the test.
        ASSERT_TRUE(Within(std::chrono::seconds(5), [this] {
            // A connection that has failed stays failed, so each attempt makes a new one, and the
            // assignment drops the one before.
            display_ = std::make_unique<TestDisplay>();
            return display_->IsOpen();
        }))
            << "cannot connect to the display " << std::getenv("DISPLAY");
    }

    TestDisplay& Display() { return *display_; }

private:
    std::unique_ptr<TestDisplay> display_;
};

TEST(TopLevelWindowsWithoutDisplay, FindsNothing)
{
    {
        // The inner block ends before the next variable is set, so the two settings of DISPLAY do
        // not overlap.
        ScopedVariable none("DISPLAY", std::nullopt);
        EXPECT_FALSE(TopLevelWindowExists("vardo quil"));
        EXPECT_FALSE(BringTopLevelWindowToFront("vardo quil"));
    }
    ScopedVariable silent("DISPLAY", ":99999");  // a display that does not answer
    EXPECT_FALSE(TopLevelWindowExists("vardo quil"));
    EXPECT_FALSE(BringTopLevelWindowToFront("vardo quil"));
}

// The windows are described by a function because the cases are put together when the tests are
// registered, before any display is open. The function runs in the test's body, on the fixture's
// connection.
struct LookupCase {
    const char* name;
    std::function<void(TestDisplay&)> makeWindows;
    std::string title;
    bool found;
};

// GoogleTest finds this by its name and prints a case by it; without it, failures would show the
// raw bytes of the struct.
void PrintTo(const LookupCase& lookup, std::ostream* out)
{
    *out << lookup.name;
}

std::function<void(TestDisplay&)> Titled(std::string property, std::string type,
                                         std::string bytes, bool mapped = true)
{
    // The strings are captured by value, since the function runs long after this call has
    // returned.
    return [=](TestDisplay& display) {
        display.SetText(display.NewWindow(display.Root(), mapped), property, type, bytes);
    };
}

std::function<void(TestDisplay&)> NetWmName(std::string title)
{
    return Titled("_NET_WM_NAME", "UTF8_STRING", std::move(title));
}

const std::string kGame = "vardo quil";
const std::string kMainWindow = "Vardo Quil セーブファイル選択";

class TitleLookup : public TopLevelWindows, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TitleLookup, FindsExactlyTheTitle)
{
    GetParam().makeWindows(Display());
    // Without this the lookup could ask before the server has the window or its title.
    Display().Sync();
    EXPECT_EQ(TopLevelWindowExists(GetParam().title), GetParam().found);
}

// Under the type STRING the text is Latin-1, so the single byte 0xE9 has to match the two-byte é
// of the UTF-8 title that is looked for. The names of the cases become parts of test names, so
// they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleLookup,
    ::testing::Values(
        LookupCase{"NetWmName", NetWmName(kGame), kGame, true},
        LookupCase{"WmNameOnly", Titled("WM_NAME", "STRING", kGame), kGame, true},
        LookupCase{"LongerTitleIsNotAMatch", NetWmName("vardo quil 2"), kGame, false},
        LookupCase{"ShorterTitleIsNotAMatch", NetWmName(kGame), "vardo quil 2", false},
        LookupCase{"CaseCounts", NetWmName("Vardo Quil"), kGame, false},
        LookupCase{"JapaneseTitle", NetWmName(kMainWindow), kMainWindow, true},
        LookupCase{"JapaneseTitlePrefixIsNotAMatch", NetWmName("Vardo Quil セーブ"),
                   kMainWindow, false},
        LookupCase{"WmNameInLatin1", Titled("WM_NAME", "STRING", "Caf\xe9"), "Café", true},
        LookupCase{"WmNameInUtf8", Titled("WM_NAME", "UTF8_STRING", "Café"), "Café", true},
        LookupCase{"WmNameInCompoundText", Titled("WM_NAME", "COMPOUND_TEXT", kGame), kGame,
                   true},
        LookupCase{"NetWmNameComesFirst",
                   [](TestDisplay& display) {
                       // The game's title is there, but only in WM_NAME. Since _NET_WM_NAME has
                       // the word, the window is called Notes and the lookup must fail.
                       const xcb_window_t window = display.NewWindow(display.Root());
                       display.SetText(window, "_NET_WM_NAME", "UTF8_STRING", "Notes");
                       display.SetText(window, "WM_NAME", "STRING", kGame);
                   },
                   kGame, false},
        LookupCase{"NeverShownWindowCounts", Titled("_NET_WM_NAME", "UTF8_STRING", kGame, false),
                   kGame, true},
        LookupCase{"ClientInsideAFrame",
                   [](TestDisplay& display) {
                       // A window manager puts its frame under the root and the program's window
                       // inside it. WM_STATE marks the inner one as the real top-level window, and
                       // the frame's own name must not hide its title.
                       const xcb_window_t frame = display.NewWindow(display.Root());
                       display.SetText(frame, "WM_NAME", "STRING", "frame");
                       const xcb_window_t client = display.NewWindow(frame);
                       display.SetWmState(client, kNormalState);
                       display.SetText(client, "_NET_WM_NAME", "UTF8_STRING", kGame);
                   },
                   kGame, true},
        LookupCase{"ClientDeepInsideAFrame",
                   [](TestDisplay& display) {
                       // The client is two levels below the root's child, so looking only at a
                       // frame's direct children would miss it.
                       const xcb_window_t frame = display.NewWindow(display.Root());
                       const xcb_window_t decoration = display.NewWindow(frame);
                       const xcb_window_t client = display.NewWindow(decoration);
                       display.SetWmState(client, kNormalState);
                       display.SetText(client, "WM_NAME", "STRING", kGame);
                   },
                   kGame, true},
        LookupCase{"MinimisedClientInsideAHiddenFrame",
                   [](TestDisplay& display) {
                       // Neither window is mapped, so a search that passes over hidden windows
                       // would lose a minimised game.
                       const xcb_window_t frame = display.NewWindow(display.Root(), false);
                       const xcb_window_t client = display.NewWindow(frame, false);
                       display.SetWmState(client, kIconicState);
                       display.SetText(client, "_NET_WM_NAME", "UTF8_STRING", kMainWindow);
                   },
                   kMainWindow, true},
        LookupCase{"ChildWindowIsNotTopLevel",
                   [](TestDisplay& display) {
                       // The inner window has the right title but no WM_STATE, so it is only a
                       // part of its parent and does not count.
                       const xcb_window_t parent = display.NewWindow(display.Root());
                       display.SetText(parent, "_NET_WM_NAME", "UTF8_STRING", "Notes");
                       display.SetText(display.NewWindow(parent), "_NET_WM_NAME",
                                       "UTF8_STRING", kGame);
                   },
                   kGame, false},
        LookupCase{"NoWindows", [](TestDisplay&) {}, kGame, false}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(TopLevelWindows, WindowThatIsGoneIsNoLongerFound)
{
    const xcb_window_t window = Display().NewWindow(Display().Root());
    Display().SetText(window, "_NET_WM_NAME", "UTF8_STRING", kGame);
    Display().Sync();
    ASSERT_TRUE(TopLevelWindowExists(kGame));

    // The lookup has just found this window, so it must ask the server again and not answer from
    // memory.
    Display().Destroy(window);
    Display().Sync();
    EXPECT_FALSE(TopLevelWindowExists(kGame));
}

// The lookups keep their connection between calls; a change of $DISPLAY is followed both
// ways, and a display that did not answer is not held on to.
TEST_F(TopLevelWindows, LookupsFollowAChangeOfDisplay)
{
    const xcb_window_t window = Display().NewWindow(Display().Root());
    Display().SetText(window, "_NET_WM_NAME", "UTF8_STRING", kGame);
    Display().Sync();
    ASSERT_TRUE(TopLevelWindowExists(kGame));
    // The first round has no DISPLAY at all, the second one that does not answer. In both, the old
    // connection would still find the window, so finding nothing shows that it was not used.
    for (const std::optional<std::string>& other : {std::optional<std::string>(), std::optional<std::string>(":99999")}) {
        {
            ScopedVariable elsewhere("DISPLAY", other);
            EXPECT_FALSE(TopLevelWindowExists(kGame));
        }
        // The inner block has ended and DISPLAY is back, so the lookup has to return to the first
        // display.
        EXPECT_TRUE(TopLevelWindowExists(kGame));
        EXPECT_TRUE(BringTopLevelWindowToFront(kGame));
    }
}

// Sockets the process has open.
int OpenSockets()
{
    int sockets = 0;
    std::error_code error;
    // On Linux each entry here is a link, and one for a socket reads like \"socket:[12345]\". An
    // entry that cannot be read gives an empty path and is not counted.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        sockets += std::filesystem::read_symlink(entry.path(), unreadable).string().starts_with("socket:");
    }
    return sockets;
}

// Handed a connection that another part of the program reads (the toolkit's), the lookups go
// through it, open none of their own, and leave what is queued on it for its reader.
TEST_F(TopLevelWindows, LookupsThroughAGivenConnectionLeaveItsEventsAlone)
{
    const xcb_window_t window = Display().NewWindow(Display().Root());
    Display().SetText(window, "_NET_WM_NAME", "UTF8_STRING", kGame);
    TestDisplay toolkit;
    ASSERT_TRUE(toolkit.IsOpen());
    // The toolkit watches the window's properties, and a change of one comes in.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(toolkit.Connection(), window, XCB_CW_EVENT_MASK, &mask);
    // The server must know of the watch before the other connection changes the property, or no
    // event would be sent.
    toolkit.Sync();
    // The title looked for stays findable, as _NET_WM_NAME comes before the WM_NAME changed here.
    Display().SetText(window, "WM_NAME", "STRING", "changed");
    Display().Sync();

    platform::UseDisplayConnection(toolkit.Connection());
    // Counted after the handover and before the first lookup, so a connection opened by one of the
    // lookups would raise the number.
    const int sockets = OpenSockets();
    EXPECT_TRUE(TopLevelWindowExists(kGame));
    EXPECT_TRUE(BringTopLevelWindowToFront(kGame));
    EXPECT_FALSE(TopLevelWindowExists("Notes"));
    EXPECT_EQ(OpenSockets(), sockets);
    // Taken back before toolkit goes out of scope, since its destructor closes the connection and
    // the lookups must not use it after that.
    platform::UseDisplayConnection(nullptr);

    bool propertyChangeKept = false;
    // The top bit of the type marks events sent by another client, so it is masked off before
    // comparing.
    for (const auto& event : toolkit.Events())
        propertyChangeKept |= (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
    EXPECT_TRUE(propertyChangeKept);
}

TEST_F(TopLevelWindows, BringToFrontRaisesTheWindowAboveTheOthers)
{
    const xcb_window_t quilpik = Display().NewWindow(Display().Root());
    Display().SetText(quilpik, "_NET_WM_NAME", "UTF8_STRING", kMainWindow);
    const xcb_window_t other = Display().NewWindow(Display().Root());
    Display().SetText(other, "_NET_WM_NAME", "UTF8_STRING", "Notes");
    Display().Sync();
    const std::vector<xcb_window_t> before = Display().StackingOrder();
    // The window made later lies above, so the game's starts out underneath. If it were already on
    // top, the check after the raise would prove nothing.
    ASSERT_LT(PlaceIn(before, quilpik), PlaceIn(before, other));

    EXPECT_TRUE(BringTopLevelWindowToFront(kMainWindow));
    // This asks over the fixture's connection, so the raise must have been carried out by the time
    // the call returns.
    const std::vector<xcb_window_t> order = Display().StackingOrder();
    EXPECT_GT(PlaceIn(order, quilpik), PlaceIn(order, other));

    // This is only the beginning of the window's title, so nothing may match and the order has to
    // stay as it was.
    EXPECT_FALSE(BringTopLevelWindowToFront("Vardo Quil"));
    EXPECT_EQ(Display().StackingOrder(), order);
}

// What a window manager gets from BringTopLevelWindowToFront: a request to activate the
// window, from a pager-like source at no particular time, and a restack of the window.
// A minimised window is only restacked, since activating it would restore it.
class BringToFrontUnderWindowManager : public TopLevelWindows,
                                       public ::testing::WithParamInterface<uint32_t> {};

TEST_P(BringToFrontUnderWindowManager, AsksToActivateAndRestacks)
{
    const bool minimised = GetParam() == kIconicState;
    // A minimised window is left unmapped, as a window manager would have it, and WM_STATE below
    // gives the matching state.
    const xcb_window_t window = Display().NewWindow(Display().Root(), !minimised);
    Display().SetWmState(window, GetParam());
    Display().SetText(window, "_NET_WM_NAME", "UTF8_STRING", kMainWindow);
    Display().Sync();
    // From here on the server no longer carries out another client's restack but sends it here as
    // a configure request, where the loop below can count it.
    if (!Display().BecomeWindowManager())
        GTEST_SKIP() << "a window manager runs on this display";

    ASSERT_TRUE(BringTopLevelWindowToFront(kMainWindow));

    const xcb_atom_t activeWindow = Display().Atom("_NET_ACTIVE_WINDOW");
    int activations = 0;
    int restacks = 0;
    for (const auto& event : Display().Events()) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            EXPECT_EQ(message->type, activeWindow);
            EXPECT_EQ(message->window, window);
            EXPECT_EQ(message->format, 32);
            // The first value is the source of the request, where 2 stands for a pager, and the
            // second is its time.
            EXPECT_EQ(message->data.data32[0], 2u);
            EXPECT_EQ(message->data.data32[1], uint32_t{XCB_CURRENT_TIME});
            ++activations;
        } else if (type == XCB_CONFIGURE_REQUEST) {
            const auto* request =
                reinterpret_cast<const xcb_configure_request_event_t*>(event.get());
            EXPECT_EQ(request->window, window);
            // A configure request carries all its fields, but only those named in the mask were
            // asked for, so stack_mode means something only with this bit set.
            EXPECT_TRUE(request->value_mask & XCB_CONFIG_WINDOW_STACK_MODE);
            EXPECT_EQ(request->stack_mode, XCB_STACK_MODE_ABOVE);
            ++restacks;
        }
    }
    // A shown window gives one activation and one restack; a minimised one gives 0 and 1.
    EXPECT_EQ(activations, minimised ? 0 : 1);
    EXPECT_EQ(restacks, 1);
}

INSTANTIATE_TEST_SUITE_P(States, BringToFrontUnderWindowManager,
                         ::testing::Values(kNormalState, kIconicState),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == kIconicState ? "Minimised"
                                                                           : "Shown");
                         });

#ifdef STAND_IN_GAME

// The stand-in game as a process of its own, on this display; killed at the end.
class StandInGame {
public:
    explicit StandInGame(const std::string& script)
    {
        // The two settings come first, and the inherited variables of the same names are left out
        // below, so the game sees one value for each. DISPLAY is among those copied, which brings
        // the game to the display under test.
        std::vector<std::string> variables = {"QT_QPA_PLATFORM=xcb",
                                              "VARDO_QUIL_SCRIPT=" + script};
        for (char** variable = environ; *variable; ++variable) {
            if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0 &&
                std::strncmp(*variable, "VARDO_QUIL_", 11) != 0)
                variables.emplace_back(*variable);
        }
        // The pointers lead into the strings of variables, so they are taken only once that list
        // has stopped growing: growing may move the strings. The null at the end marks the end of
        // the list.
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);
        char* argv[] = {const_cast<char*>(STAND_IN_GAME), nullptr};
        // posix_spawn returns an error number and may leave the pid undefined when it fails, so it
        // is set to -1, which Started and Kill take as no process.
        if (posix_spawn(&pid_, STAND_IN_GAME, nullptr, nullptr, argv, environment.data()) != 0)
            pid_ = -1;
    }
    ~StandInGame() { Kill(); }
    StandInGame(const StandInGame&) = delete;
    StandInGame& operator=(const StandInGame&) = delete;

    bool Started() const { return pid_ > 0; }

    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        // Waiting removes the ended process from the system's table. The pid is then forgotten, so
        // the destructor after an explicit Kill does nothing and cannot hit a later process that
        // was given the same number.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

TEST_F(TopLevelWindows, FindsTheStandInGameWhileItRuns)
{
    // The game would quit by itself only after a minute; the test ends it.
    StandInGame game("wait=60000;quit");
    ASSERT_TRUE(game.Started()) << STAND_IN_GAME;
    // The game needs time to start and show its window, so the lookup is repeated for up to 20
    // seconds.
    EXPECT_TRUE(Within(std::chrono::seconds(20), [] { return TopLevelWindowExists(kGame); }));

    game.Kill();
    // The process has ended when Kill returns, but the server notices the closed connection and
    // removes the window in its own time, so this too is repeated.
    EXPECT_TRUE(Within(std::chrono::seconds(10), [] { return !TopLevelWindowExists(kGame); }));
}

#endif  // STAND_IN_GAME

}  // namespace
