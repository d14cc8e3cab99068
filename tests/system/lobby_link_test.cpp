// The X11 lobby link against the lobby stand-in, on a real X server (run under
// scripts/with-xvfb; without DISPLAY the tests are skipped).
#include "platform/lobby_link.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using jc::WindowId;

// LOBBY_STANDIN wins over the build folder. With neither, the path is empty and SetUp fails with
// its hint.
QString StandinPath()
{
    const QByteArray env = qgetenv("LOBBY_STANDIN");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef JICHUAN_BINARY_DIR
    return QStringLiteral(JICHUAN_BINARY_DIR "/tools/lobby_standin/lobby-standin");
#else
    return {};
#endif
}

// Lets events run until done() holds; false when the time is up first.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.hasExpired(timeoutMs))
            return false;
        // A short nested loop delivers socket and process events, and its timer ends it after 5 ms
        // so that done() is tested again even when nothing happens.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Qt's own connection, which exists only on the xcb platform; SetUp skips the test on others.
xcb_connection_t* Connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The stand-in process and the lines it prints.
class Standin {
public:
    explicit Standin(const QStringList& options = {})
    {
        // Error output goes straight to the test's own, so it never mixes with the lines that
        // Next() searches.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] {
            // A line still without its newline stays in the process buffer until the rest arrives.
            while (process_.canReadLine())
                lines_ << QString::fromUtf8(process_.readLine()).trimmed();
        });
        process_.start(StandinPath(), options);
    }
    ~Standin()
    {
        // Still running when a test ended without Quit(). It must finish here, while lines_
        // exists, because the read handler appends to lines_ and process_ is destroyed after it.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // Only queued here; the text goes out once events run, in the wait that follows.
    void Command(const QString& line) { process_.write((line + '\n').toUtf8()); }

    // Waits for the next line that starts with prefix, skipping others, and
    // returns the rest of it.
    std::optional<QString> Next(const QString& prefix)
    {
        std::optional<QString> found;
        WaitUntil([&] {
            // next_ only moves forward, so a skipped line is gone for later calls and tests must
            // ask for lines in the order they are printed.
            while (!found && next_ < lines_.size()) {
                const QString& line = lines_[next_++];
                if (line.startsWith(prefix))
                    found = line.mid(prefix.size());
            }
            return found.has_value();
        });
        // A line equal to the prefix gives an empty string and a timeout gives nullopt. Expect()
        // relies on that difference: a longer line leaves a rest and fails.
        return found;
    }
    // Waits for this exact line; lines between are skipped.
    bool Expect(const QString& line) { return Next(line) == QString(); }

    WindowId Window(const QString& kind)
    {
        // "ready 0x400001" leaves "400001", read as hex. A timeout gives 0, which tests take as no
        // window.
        const std::optional<QString> id = Next(kind + " 0x");
        return id ? id->toUInt(nullptr, 16) : 0;
    }

    bool Quit()
    {
        Command("quit");
        // False if the process is still there after the default 5 seconds.
        return WaitUntil([this] { return process_.state() == QProcess::NotRunning; });
    }

private:
    QProcess process_;
    QStringList lines_;
    qsizetype next_ = 0;
};

struct Call {
    WindowId window;
    int message;
    long wParam, lParam;
    WindowId sender;
};

class LobbyLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X server (scripts/with-xvfb)";
        if (!QCoreApplication::instance()) {
            // Static because QApplication keeps referring to argc and argv for as long as it
            // lives.
            static int argc = 3;
            static char arg0[] = "lobby_link_test", arg1[] = "-platform", arg2[] = "xcb";
            static char* argv[] = {arg0, arg1, arg2, nullptr};
            new QApplication(argc, argv); // lives for the whole run
        }
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "the application is not on xcb";
        ASSERT_TRUE(QFileInfo(StandinPath()).isExecutable())
            << "no lobby-standin at '" << StandinPath().toStdString() << "' (set LOBBY_STANDIN)";
    }
    // The procedure captures this fixture while the link is shared by all tests, so it must be
    // gone before the fixture is.
    void TearDown() override { link.SetWindowProc(nullptr); }

    // Attaches a main window whose procedure records every call.
    void AttachRecordingWindow(const std::function<void(const Call&)>& also = {})
    {
        mainWindow = std::make_unique<QWidget>();
        link.AttachMainWindow(mainWindow.get());
        link.SetWindowProc([this, also](WindowId window, int message, long wParam, long lParam) {
            // The sender is read inside the call, as it is 0 again once the call has returned.
            calls.push_back({window, message, wParam, lParam, link.CurrentSender()});
            if (also)
                also(calls.back());
            return 0L;
        });
    }

    // One link for the whole process, not a fresh one per test.
    jc::LobbyLink& link = jc::TheLobbyLink();
    std::unique_ptr<QWidget> mainWindow; // made once the application exists
    std::vector<Call> calls;
};

TEST_F(LobbyLinkTest, FindsTheLobbyWindowOnlyWhileItRuns)
{
    // Holds only on a display where no other window bears the lobby's title.
    EXPECT_EQ(link.FindLobbyWindow(), 0u);
    Standin lobby;
    const WindowId id = lobby.Window("ready");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(link.FindLobbyWindow(), id);
    ASSERT_TRUE(lobby.Quit());
    // Polled, since the X server may drop the window a moment after the process has ended.
    EXPECT_TRUE(WaitUntil([&] { return link.FindLobbyWindow() == 0; }));
}

// Windows made here on Qt's own connection: which titles count, and that a
// window reparented into a frame is still found.
TEST_F(LobbyLinkTest, TakesTheExactTitleFromNetWmNameElseWmName)
{
    struct Case {
        const char* netWmName; // nullptr: property absent
        const char* wmName;
        bool framed;
        bool found;
    };
    // The first three rows match through either property or inside a frame. In the fourth,
    // _NET_WM_NAME decides although WM_NAME would match. The others are near misses: a trailing
    // space, one character short, and a long title that merely begins with the right one.
    const Case cases[] = {
        {"岫禾山庄", nullptr, false, true},
        {nullptr, "岫禾山庄", false, true},
        {"岫禾山庄", nullptr, true, true},
        {"大厅", "岫禾山庄", false, false},
        {"岫禾山庄 ", nullptr, false, false},
        {"岫禾山", "岫禾山", false, false},
        {"岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄岫禾山庄",
         nullptr, false, false},
    };
    xcb_connection_t* c = Connection();
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto atom = [c](const char* name) {
        // The 0 has the server create the atom if nobody has used the name yet. The reply is
        // allocated by xcb and freed by the caller.
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = reply->atom;
        free(reply);
        return a;
    };
    const xcb_atom_t netWmName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    auto create = [&](xcb_window_t parent) {
        const xcb_window_t w = xcb_generate_id(c);
        // Never mapped, so the search must also find windows that are not on screen.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        return w;
    };
    for (const Case& k : cases) {
        // Names the row in a failure message, as all rows share the same EXPECT line.
        SCOPED_TRACE(std::string(k.netWmName ? k.netWmName : "-") + " / " + (k.wmName ? k.wmName : "-"));
        const xcb_window_t frame = k.framed ? create(screen->root) : 0;
        const xcb_window_t w = create(k.framed ? frame : screen->root);
        if (k.netWmName)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmName, utf8, 8, std::strlen(k.netWmName),
                                k.netWmName);
        if (k.wmName)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, utf8, 8, std::strlen(k.wmName),
                                k.wmName);
        // xcb queues requests; this sends the window and its titles out before the lookup.
        xcb_flush(c);
        EXPECT_EQ(link.FindLobbyWindow(), k.found ? w : 0u);
        // Destroying a frame destroys the window inside it too. Left alive, a matching window
        // would be found in later rows.
        xcb_destroy_window(c, frame ? frame : w);
        xcb_flush(c);
    }
}

TEST_F(LobbyLinkTest, SystemCommandsAndPostedMessagesReachTheLobby)
{
    Standin lobby;
    const WindowId id = lobby.Window("ready");
    ASSERT_NE(id, 0u);

    link.SendSysCommand(id, jc::SC_MINIMIZE);
    EXPECT_TRUE(lobby.Expect("recv 0x112 0xF020 0x0"));
    EXPECT_TRUE(lobby.Expect("minimized"));
    link.SendSysCommand(id, jc::SC_RESTORE);
    EXPECT_TRUE(lobby.Expect("recv 0x112 0xF120 0x0"));
    EXPECT_TRUE(lobby.Expect("restored"));
    link.PostMessage(id, 0x467, 0, 0);
    EXPECT_TRUE(lobby.Expect("recv 0x467 0x0 0x0"));
    // A negative value checks the width: -1 arrives as 32 bits, 0xFFFFFFFF, even where long has
    // 64.
    link.PostMessage(id, 0x303, 7, -1);
    EXPECT_TRUE(lobby.Expect("recv 0x303 0x7 0xFFFFFFFF"));
}

TEST_F(LobbyLinkTest, LobbyMessagesReachTheWindowProcWithTheirSender)
{
    // Answers the busy question the way the client does: back to the sender.
    AttachRecordingWindow([this](const Call& call) {
        // Only 0x465 is answered, so the messages posted later in this test cause no reply.
        if (call.message == 0x465)
            link.PostMessage(link.CurrentSender(), 0x400, 0, 0);
    });
    Standin lobby;
    // Asked for before "ready", which is printed later; the other way round this line would be
    // skipped.
    const WindowId other = lobby.Window("other");
    const WindowId id = lobby.Window("ready");
    ASSERT_NE(id, 0u);
    ASSERT_NE(link.MainWindowId(), 0u);

    lobby.Command("busy");
    ASSERT_TRUE(WaitUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].window, link.MainWindowId());
    EXPECT_EQ(calls[0].message, 0x465);
    EXPECT_EQ(calls[0].wParam, 0);
    EXPECT_EQ(calls[0].lParam, 0);
    EXPECT_EQ(calls[0].sender, id);
    // Outside a call there is no sender, so an answer has to be posted from within the procedure,
    // as above.
    EXPECT_EQ(link.CurrentSender(), 0u);
    EXPECT_TRUE(lobby.Expect("recv 0x400 0x0 0x0"));

    // Numbers the client does not know still reach the procedure unchanged.
    lobby.Command("post 0x1234");
    lobby.Command("post-from-other 0x303");
    // Three with the busy question, which stays at index 0; the two posts follow in the order
    // sent.
    ASSERT_TRUE(WaitUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls[1].message, 0x1234);
    EXPECT_EQ(calls[1].sender, id);
    EXPECT_EQ(calls[2].message, 0x303);
    EXPECT_EQ(calls[2].sender, other);
    EXPECT_NE(other, id);
}

TEST_F(LobbyLinkTest, FakeSenderModeSendsFromTheOtherWindow)
{
    AttachRecordingWindow();
    Standin lobby({"--fake-sender"});
    const WindowId other = lobby.Window("other");
    ASSERT_NE(lobby.Window("ready"), 0u);

    lobby.Command("order-leave");
    ASSERT_TRUE(WaitUntil([&] { return calls.size() == 1; }));
    EXPECT_EQ(calls[0].message, 0x400);
    // The sender is the window that really sent the message, even when it is not the one announced
    // as ready.
    EXPECT_EQ(calls[0].sender, other);
}

} // namespace
