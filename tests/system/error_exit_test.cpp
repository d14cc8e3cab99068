// The program's error exit, repeated: the lobby window is restored every
// time, never lost to the exit racing the X server.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

// Another X client that keeps the X server busy filling a large pixmap, as a
// loaded desktop does: a client's last request then waits unread while it
// exits.
class BusyXServer {
public:
    BusyXServer()
    {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_pixmap_t pixmap = xcb_generate_id(c_);
        xcb_create_pixmap(c_, screen->root_depth, pixmap, screen->root, kSide, kSide);
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        xcb_create_gc(c_, gc, pixmap, 0, nullptr);
        thread_ = std::thread([this, pixmap, gc] {
            const xcb_rectangle_t all{0, 0, kSide, kSide};
            for (std::uint32_t colour = 0; !stop_; ++colour) {
                xcb_change_gc(c_, gc, XCB_GC_FOREGROUND, &colour);
                for (int i = 0; i < 8; ++i)
                    xcb_poly_fill_rectangle(c_, pixmap, gc, 1, &all);
                // A round trip now and then keeps the queue short.
                std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
            }
        });
    }
    ~BusyXServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(c_);
    }

private:
    static constexpr std::uint16_t kSide = 2048;
    xcb_connection_t* c_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class ErrorExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }
    ClientHarness h;
};

TEST_F(ErrorExit, FiftyStartUpErrorsEachRestoreTheLobby)
{
    // Start-up restores the lobby, then the error path restores it once more.
    const QString lines[] = {
        QStringLiteral("alice$pw$127.0.0.1$abc$桌$0$$0$$$"),
        QStringLiteral("alice$pw$127.0.0.1$0x1F90$桌$0$$0$$$"),
        QStringLiteral("小明$pw$127.0.0.1$9000$桌$0$$0$$$"),
    };
    constexpr int kRuns = 50;
    Peer& lobby = h.StartLobby();
    BusyXServer busy;
    int lost = 0;
    for (int i = 0; i < kRuns; ++i) {
        const int before = lobby.CountLines(QStringLiteral("recv 0x112 0xF120"));
        Peer& client = h.StartClient(lines[i % std::size(lines)]);
        ASSERT_TRUE(client.WaitForExit(10000)) << "run " << i;
        EXPECT_EQ(client.ExitCode(), 0);
        // The lobby may print a message a moment after the client is gone;
        // one that has not come by now was lost with the exit.
        if (!WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) == before + 2; }, 2000))
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << kRuns << " error exits";
}

} // namespace
} // namespace jc::systemtest
