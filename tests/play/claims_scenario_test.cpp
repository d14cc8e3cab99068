// The interactive claims scenario, its frames fed to the client in order up to
// alice's first claim: what the three others' claims leave on the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "connection/server_frames.h"
#include "game_server/scenario.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

class ClaimsScenario : public test::TableTest {};

TEST_F(ClaimsScenario, TheOthersMeldsBeforeAlicesFirstClaim)
{
    ResetData();
    Data.SeatRec[0].Account = QStringLiteral("alice");
    const peer::Scenario s = peer::LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/claims.scn"));
    bool dealt = false;
    for (const peer::Step& step : s.steps) {
        if (dealt && std::holds_alternative<peer::ExpectStep>(step.action))
            break;  // alice's chi: her click
        const auto* w = std::get_if<peer::WriteStep>(&step.action);
        if (!w)
            continue;
        for (qsizetype off = 0; off + FrameSize <= w->bytes.size(); off += FrameSize) {
            MsgFrame f{};
            std::copy_n(reinterpret_cast<const std::uint8_t*>(w->bytes.constData() + off), FrameSize, f.begin());
            dealt = dealt || f[3] == MsgDeal;
            test::Deliver(f);
        }
    }
    ASSERT_TRUE(dealt);
    ASSERT_EQ(lobby.SysCommands(SC_RESTORE), 0) << "the client went on";
    // The dealer plate names dave's wind.
    EXPECT_TRUE(MainForm().Zhuang->Visible());
    EXPECT_EQ(MainForm().Zhuang->Caption(), QStringLiteral("东"));

    // dave (left) chi and peng, carol (top) two kongs, bob (right) a peng
    // that became a kong and a red dragon set aside.
    const struct {
        int pos, meldEnd, concealed;
    } seats[] = {{1, 10, 7}, {2, 10, 7}, {3, 7, 10}};
    for (const auto& c : seats) {
        const SeatState& r = Data.SeatRec[static_cast<size_t>(c.pos)];
        EXPECT_EQ(r.MeldEnd, c.meldEnd) << c.pos;
        EXPECT_EQ(r.FirstConcealed, c.meldEnd) << c.pos;
        EXPECT_EQ(r.ConcealedCount, c.concealed) << c.pos;
    }
    const auto gang = [](int pos, int section, int r) { return Data.GangTable[static_cast<size_t>(pos)][GangRow(section, r)]; };
    EXPECT_EQ(gang(2, GangConcealed, 0), 1);
    EXPECT_EQ(gang(2, GangConcealed, 1), 8);
    EXPECT_EQ(gang(2, GangConcealed, 2), 4);
    EXPECT_EQ(gang(2, GangOfDiscard, 0), 1);
    EXPECT_EQ(gang(2, GangOfDiscard, 1), 9);
    EXPECT_EQ(gang(2, GangOfDiscard, 2), 2);
    EXPECT_EQ(gang(3, GangAdded, 0), 2);
    EXPECT_EQ(gang(3, GangAdded, 1), 9);
    EXPECT_EQ(gang(3, GangAdded, 2), 8);
    EXPECT_EQ(gang(3, GangAdded, 3), 5);
    EXPECT_EQ(gang(3, GangAdded, 4), 1);
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 13);
}

} // namespace
} // namespace jc
