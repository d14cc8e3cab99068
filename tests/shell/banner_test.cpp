// The web banner named by the login reply: loaded out of sight, shown over
// its frame once complete, never shown when it fails or is no web address.
#include <gtest/gtest.h>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/server_frames.h"
#include "platform/code_page.h"
#include "shell/banner.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

using Banner = ShellTest;
JC_BOTH_SCALES(Banner);

// An accepted login reply whose bytes 16..115 hold the given bytes.
void LoginReply(const QByteArray& address)
{
    // The whole frame is zeroed first, so an address shorter than its field ends in a zero byte
    // and nothing of an earlier reply is left behind it.
    Data.InFrame.fill(0);
    Data.InFrame[3] = MsgLogin;
    // The second bound drops whatever would lie past the end of the frame.
    for (int i = 0; i < address.size() && 16 + i < FrameSize; ++i)
        Data.InFrame[static_cast<size_t>(16 + i)] = static_cast<std::uint8_t>(address[i]);
    // The record carries only the code and the values. The address is read from InFrame, so the
    // frame has to be filled before the dispatch.
    MsgRec msg{};
    msg.Code = MsgLogin;
    msg.Value[1] = 8;
    msg.Value[3] = 1;
    DispatchPacket(msg);
}

TEST_P(Banner, ShownOverItsFrameOnceTheDocumentIsComplete)
{
    MainFormWindow& f = MainForm();
    LoginReply("http://127.0.0.1:8080/banner.html");
    FakeWebPage* page = FakeWebPage::last;
    ASSERT_NE(page, nullptr);
    // Comparing the whole list also proves that the page was loaded once.
    EXPECT_EQ(page->loads, QStringList{QStringLiteral("http://127.0.0.1:8080/banner.html")});
    WebView& web = *f.WebBrowser1;
    const float screenW = Small() ? 800 : 1024, screenH = Small() ? 600 : 768;
    // Until it completes, the view is parked with its corner at the screen size, (1024, 768) or
    // (800, 600), where none of it is on the table.
    EXPECT_EQ(web.Left(), screenW);
    EXPECT_EQ(web.Top(), screenH);
    // Every completion (frames inside the page too) puts it at the same place.
    for (int i = 0; i < 3; ++i) {
        // The place must be worked out afresh from Bird each time. An offset added to the present
        // position would stand 6 pixels off after three completions instead of 2.
        page->Finish(true);
        EXPECT_EQ(web.Left(), f.Bird->Left() + 2);
        EXPECT_EQ(web.Top(), f.Bird->Top() + 2);
        EXPECT_EQ(web.Width(), X(82));
        EXPECT_EQ(web.Height(), Y(80));
        EXPECT_TRUE(web.Visible());
    }
    EXPECT_EQ(f.Bird->Left(), X(936));
    EXPECT_EQ(f.Bird->Top(), Y(680));
    // The banner lies inside its frame's bounds, so it must be stacked higher or the frame would
    // cover it.
    EXPECT_GT(web.StackIndex(), f.Bird->StackIndex());
}

TEST_P(Banner, APageThatFailsIsNeverShown)
{
    MainFormWindow& f = MainForm();
    LoginReply("https://banner.example.com/x");
    ASSERT_NE(FakeWebPage::last, nullptr);
    FakeWebPage::last->Finish(false);
    EXPECT_TRUE(Data.BannerFailed);
    EXPECT_FALSE(f.WebBrowser1->Visible());
    // The failure sticks: a completion reported after it no longer shows the view, and the empty
    // frame stays on the table.
    FakeWebPage::last->Finish(true);
    EXPECT_FALSE(f.WebBrowser1->Visible());
    EXPECT_TRUE(f.Bird->Visible());
}

TEST_P(Banner, APageThatNeverCompletesStaysOutOfSight)
{
    MainFormWindow& f = MainForm();
    LoginReply("http://banner.example.com/slow");
    // No Finish is called here, which stands for a page still loading. A left edge at or past the
    // table's width keeps the view out of sight whatever its Visible says.
    EXPECT_GE(f.WebBrowser1->Left(), f.ScaleWidth());
    EXPECT_TRUE(f.Bird->Visible());
}

TEST_P(Banner, NoPageForAnEmptyOrForeignAddress)
{
    // The cases are no address, three schemes that are not web ones, a web scheme without a host,
    // and bytes that form no address.
    for (const char* address : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://x.example.com/",
                                "http://", "\x01\x02garbage"}) {
        SCOPED_TRACE(address);
        LoginReply(address);
        EXPECT_FALSE(MainForm().WebBrowser1->HasPage());
        EXPECT_FALSE(MainForm().WebBrowser1->Visible());
    }
    // Checked after the loop, so it covers all six replies: no page object was made, and the web
    // engine was not even loaded for them.
    EXPECT_EQ(FakeWebPage::last, nullptr);
    EXPECT_FALSE(WebEngineLoaded());
}

TEST_P(Banner, AHundredCharactersWithoutAnEndByteAreTakenWhole)
{
    QByteArray address = "http://b.example.com/";
    // The host part has 21 characters, so 79 letters fill the field's 100 bytes. No zero byte
    // follows them, and only the length limit can end the address.
    address += QByteArray(100 - address.size(), 'a');
    LoginReply(address + "BEYOND");
    ASSERT_NE(FakeWebPage::last, nullptr);
    // On an empty list value(0) yields an empty string, so a missing load fails the comparison
    // rather than the access.
    EXPECT_EQ(FakeWebPage::last->loads.value(0), QString::fromLatin1(address));
}

// A reconnection's login reply is taken as a first one, all but the banner.
TEST_P(Banner, AReEnterAfterAHandLeavesTheShownBannerAlone)
{
    MainFormWindow& f = MainForm();
    ConnectMainLoop();
    lobby.SetWindowProc(MainWndProc);
    socket->state = GameSocket::Connected;
    // Seats 0 to 3 get bits 1, 8, 4 and 2, so the frames below, sent with bit 4, come from seat 2.
    const int bits[4] = {1, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
        Data.SeatRec[static_cast<size_t>(p)].SeatBit = static_cast<std::uint8_t>(bits[p]);
    const QByteArray address = "http://127.0.0.1:8080/banner.html";
    LoginReply(address);
    FakeWebPage* page = FakeWebPage::last;
    ASSERT_NE(page, nullptr);
    page->Finish(true);

    Deliver(ServerFrame(MsgHandInfo, 4, {5, 7, 0x26, 0}));
    Deliver(ServerFrame(MsgHandStart, 4, {3, 4, 2, 5}));
    ConnectionLost();
    lobby.FromLobby(LobbyAskEnter);
    // The lost connection and the new entry must have ended the hand, or the second reply would
    // not meet the state of a first one.
    ASSERT_EQ(Data.HandBegun, 0);
    LoginReply(address);

    EXPECT_EQ(f.Sysmsg(0).Items(), QStringList{QStringLiteral("连接服务器成功！")}) << "the reply was taken";
    // The same page object with a single load means the banner was neither rebuilt nor loaded
    // again. The message checked above rules out that the reply was merely ignored.
    EXPECT_EQ(FakeWebPage::last, page);
    EXPECT_EQ(page->loads.size(), 1);
    WebView& web = *f.WebBrowser1;
    EXPECT_TRUE(web.Visible());
    EXPECT_EQ(web.Left(), f.Bird->Left() + 2);
    EXPECT_EQ(web.Top(), f.Bird->Top() + 2);
}

TEST_P(Banner, TheGameInformationAddressIsOnTheOperatorSite)
{
    EXPECT_EQ(GameInfoAddress(), QString::fromUtf8(OperatorSite) + QStringLiteral("/gameinfo/jichuan/index.php"));
    OpenGameInfoPage();
    EXPECT_EQ(opened, QStringList{GameInfoAddress()});
}

} // namespace
} // namespace jc::test
