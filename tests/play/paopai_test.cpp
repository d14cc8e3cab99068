// The pao dialog: the dealer's count, the others' agreement, the five-second
// countdown that answers by default, and a dialog that is set up once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <vector>

#include "connection/lobby.h"
#include "connection/server_frames.h"
#include "play/paopai_form.h"
#include "play/play_fixture.h"
#include "support/fakes.h"
#include "shell/main_form.h"
#include "table/data.h"

namespace jc {
namespace {

using test::Deliver;
using test::ServerFrame;
using test::TableTest;

using test::Sent;

// Every frame the client sent: here only pao answers.
std::vector<Sent> Answers() { return test::SentFrames(); }

// MsgPao from seat 2: Value(1) the step (0 the dealer's count, 2 an answer), Value(3) the count or answer.
const Sent kCountZero{MsgPao, 2, {0, 0, 0, 0}};
const Sent kAgree{MsgPao, 2, {0, 2, 0, 1}};
const Sent kDisagree{MsgPao, 2, {0, 2, 0, 0}};
Sent CountOf(int n) { return {MsgPao, 2, {0, 0, 0, n}}; }

class Pao : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        Data.SeatRec[0].SeatBit = 2;
    }

    // Opens the dialog through the dispatcher: the pao request names the own
    // seat the dealer, or the dealer's count is put to the others.
    PaopaiForm& Open(bool dealer, int count = 3)
    {
        Data.SeatRec[0].DealerFlag = dealer;
        if (dealer)
            Deliver(ServerFrame(MsgPao, 2, {0, 1, 0, 0}));
        else
            Deliver(ServerFrame(MsgPao, 8, {0, 0, 0, count}));
        PaopaiForm& form = Paopai();
        EXPECT_TRUE(form.Visible());
        return form;
    }

    // A left click on a control of the dialog window, as the window system sends it.
    static void ClickOn(const Control& c)
    {
        QWidget* w = c.Widget();
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }

    static void Answered(const PaopaiForm& form)
    {
        EXPECT_FALSE(form.Visible());
        EXPECT_FALSE(form.PP_time.Enabled());
        EXPECT_FALSE(form.PP_time.Active());
    }
};

TEST_F(Pao, TheDealersCountClickSendsThatCountOnce)
{
    PaopaiForm& form = Open(true);
    ClickOn(form.Img_pao(7));
    EXPECT_EQ(Answers(), std::vector<Sent>{CountOf(7)});
    Answered(form);
    EXPECT_TRUE(Data.PaoChoiceOpen);
}

TEST_F(Pao, TheOthersAnswerByClick)
{
    const struct {
        int index;
        Sent answer;
    } cases[] = {{0, kDisagree}, {1, kAgree}};
    for (const auto& c : cases) {
        SetUp();
        PaopaiForm& form = Open(false);
        ClickOn(form.Ima_g(c.index));
        EXPECT_EQ(Answers(), std::vector<Sent>{c.answer}) << c.index;
        Answered(form);
    }
}

// Five seconds without a click: 4, 3, 2, 1 on the way, the default at 0.
TEST_F(Pao, TheCountdownAnswersByDefault)
{
    const struct {
        bool dealer;
        Sent answer;
    } cases[] = {{true, kCountZero}, {false, kAgree}};
    for (const auto& c : cases) {
        SetUp();
        PaopaiForm& form = Open(c.dealer);
        for (const char* shown : {"4", "3", "2", "1"}) {
            Paopai_PP_time_Timer();
            EXPECT_EQ(form.pp->Caption(), QString::fromLatin1(shown));
            EXPECT_TRUE(Answers().empty());
            EXPECT_TRUE(form.Visible());
        }
        Paopai_PP_time_Timer();
        EXPECT_EQ(form.pp->Caption(), QStringLiteral("0"));
        EXPECT_EQ(Answers(), std::vector<Sent>{c.answer}) << c.dealer;
        EXPECT_FALSE(Data.PaoChoiceOpen);
        Answered(form);
    }
}

// A spectator sees the watched player's dialog; its clicks and its countdown
// close it, and none of them answers.
TEST_F(Pao, ASpectatorsDialogClosesWithoutAnswering)
{
    const struct {
        const char* what;
        bool dealer;
        void (*act)();
    } cases[] = {
        {"count click", true, [] { Paopai_Img_pao_Click(7); }},
        {"agree click", false, [] { Paopai_Ima_g_Click(1); }},
        {"disagree click", false, [] { Paopai_Ima_g_Click(0); }},
        {"the dealer's countdown", true, [] { for (int i = 0; i < 5; ++i) Paopai_PP_time_Timer(); }},
        {"the others' countdown", false, [] { for (int i = 0; i < 5; ++i) Paopai_PP_time_Timer(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Data.Spectating = true;
        PaopaiForm& form = Open(c.dealer);
        c.act();
        EXPECT_TRUE(Answers().empty());
        Answered(form);
    }
}

// Leaving the table in the middle of the countdown: no answer is left to
// count down into the next table.
TEST_F(Pao, LeavingTheTableStopsTheCountdown)
{
    PaopaiForm& form = Open(false);
    Paopai_PP_time_Timer();
    LeaveTable();
    Answered(form);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(Pao, ACountClickOutsideTheChoiceOnlyHidesTheDialog)
{
    PaopaiForm& form = Open(false);
    Paopai_Img_pao_Click(4);
    EXPECT_TRUE(Answers().empty());
    EXPECT_FALSE(form.Visible());
}

TEST_F(Pao, AClickOnAPictureThatIsNoCountTakesTheErrorPath)
{
    Open(true);
    EXPECT_TRUE(Ends([] { Paopai_Img_pao_Click(12); }));
    EXPECT_TRUE(Ends([] { Paopai_Ima_g_Click(-1); }));
    EXPECT_TRUE(Answers().empty());
}

TEST_F(Pao, TheDialogIsSetUpOnceCentredAndKeptAboveTheMainWindow)
{
    QWidget* main = MainForm().Window();
    main->setGeometry(0, 0, 1024, 768);
    PaopaiForm& form = Open(true);
    QWidget* dialog = form.Window();
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog->size(), QSize(350, 200));
    EXPECT_EQ(dialog->pos(), QPoint((1024 - 350) / 2, (768 - 200) / 2));
    ClickOn(form.Img_pao(2));

    // The user moved it; the next hand opens it where it was left.
    dialog->move(40, 30);
    Open(false);
    EXPECT_EQ(dialog->pos(), QPoint(40, 30));
    EXPECT_EQ(form.pp->Caption(), QStringLiteral("5"));
    ClickOn(form.Ima_g(1));
    EXPECT_EQ(Answers(), (std::vector<Sent>{CountOf(2), kAgree}));
}

TEST_F(Pao, TheCountsAndAnswersSitWhereTheDialogShowsThem)
{
    PaopaiForm& form = Open(true);
    const float columns[6] = {12, 68, 123, 179, 234, 290};
    for (int i = 0; i < 12; ++i) {
        const Image& img = form.Img_pao(i);
        EXPECT_EQ(img.Left(), columns[i % 6]) << i;
        EXPECT_EQ(img.Top(), i < 6 ? 74 : 118) << i;
        EXPECT_EQ(img.Width(), 43);
        EXPECT_EQ(img.Height(), 24);
        EXPECT_TRUE(img.HasPicture()) << i;
        EXPECT_TRUE(img.HandCursor());
    }
    EXPECT_EQ(form.Ima_g(1).Left(), 70);
    EXPECT_EQ(form.Ima_g(0).Left(), 194);
    EXPECT_TRUE(form.Ima_g(0).HasPicture());
    EXPECT_NE(form.Ima_g(0).Picture().cacheKey(), form.Ima_g(1).Picture().cacheKey());
    EXPECT_EQ(form.pp->Left(), 168);
    EXPECT_EQ(form.lb_paopai->ForeColor(), QColor(255, 192, 128));
}

// What the server may send wrongly: counts the dialog has no picture for.
TEST_F(Pao, ACountOutsideZeroToElevenIsOnlyText)
{
    for (int count : {12, 200, 255}) {
        SetUp();
        PaopaiForm& form = Open(false, count);
        EXPECT_EQ(form.lb_paopai->Caption(), QStringLiteral("庄家跑牌数为：%1 (默认为同意)").arg(count));
        for (int i = 0; i < 5; ++i)
            Paopai_PP_time_Timer();
        EXPECT_EQ(Answers(), std::vector<Sent>{kAgree}) << count;
        // The result with that count and every seat bit set.
        Deliver(ServerFrame(MsgPao, 0, {0, 3, count, 0xFF}));
        EXPECT_TRUE(MainForm().Label_paopai->Caption().contains(QString::number(count))) << count;
    }
}

} // namespace
} // namespace jc
