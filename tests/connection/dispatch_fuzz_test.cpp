// Random frames of every code through the frame reader and the dispatcher:
// each one either returns or ends the program through the client's own
// exit; nothing else may escape.
#include <gtest/gtest.h>

#include <exception>
#include <random>

#include "connection/dispatcher.h"
#include "connection/server_frames.h"
#include "support/fakes.h"
#include "table/ceremonies.h"
#include "table/data.h"

namespace jc {
namespace {

class DispatchFuzz : public test::TableTest {
protected:
    // A fresh client at a table, as after start-up.
    void Restart()
    {
        TearDown();
        SetUp();
        StartTable();
    }
    void StartTable()
    {
        Data.SeatRec[0].Account = QStringLiteral("me");
        Data.SeatRec[0].SeatBit = 1;
        Data.Player[0].UserId = 7;
    }

    // Bytes that hit the interesting values more often than uniform ones.
    std::uint8_t Byte()
    {
        static const std::uint8_t edges[] = {0, 1, 2, 3, 4, 8, 15, 16, 20, 0x7F, 0x80, 0xD5, 0xFE, 0xFF,
                                             '0', '1', '9', 'm', 'w', 'x'};
        if (rng() % 3 == 0)
            return static_cast<std::uint8_t>(rng());
        return edges[rng() % std::size(edges)];
    }

    MsgFrame RandomFrame(int code)
    {
        MsgFrame f{};
        for (size_t i = 0; i < f.size(); ++i)
            f[i] = rng() % 4 == 0 ? Byte() : 0;
        f[3] = static_cast<std::uint8_t>(code);
        for (int i = 4; i < 16; ++i)
            f[static_cast<size_t>(i)] = Byte();
        // Sometimes the accounts and names are the own one.
        if (rng() % 4 == 0) {
            test::PutText(f, 16, QStringLiteral("me"));
            f[18] = 0;
        }
        if (rng() % 4 == 0) {
            test::PutText(f, 168, QStringLiteral("me"));
            f[170] = 0;
        }
        // A short portrait code of digits now and then.
        if (rng() % 2 == 0) {
            f[48] = rng() % 2 ? 'm' : 'w';
            f[49] = static_cast<std::uint8_t>('0' + rng() % 10);
            f[50] = rng() % 2 ? static_cast<std::uint8_t>('0' + rng() % 10) : 0;
            f[51] = 0;
        }
        return f;
    }

    std::mt19937 rng{20240611};
};

TEST_F(DispatchFuzz, EveryCodeReturnsOrEndsThroughTheOwnExit)
{
    SetRandomSeedForTest(3);
    StartTable();
    int ended = 0, returned = 0;
    for (int n = 0; n < 4000; ++n) {
        const int code = static_cast<int>(rng() % 46);
        if (n % 500 == 250)
            Data.Spectating = !Data.Spectating;
        const MsgFrame f = RandomFrame(code);
        try {
            test::Deliver(f);
            ++returned;
        } catch (const ProgramEnded&) {
            ++ended;
            const bool spectating = Data.Spectating;
            Restart();
            Data.Spectating = spectating;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "code " << code << " frame " << n << ": " << e.what();
            Restart();
        } catch (...) {
            ADD_FAILURE() << "code " << code << " frame " << n << ": unknown exception";
            Restart();
        }
        if (n % 400 == 399)
            Restart();
    }
    SetRandomSeedForTest(-1);
    EXPECT_GT(ended, 0);
    EXPECT_GT(returned, 0);
}

} // namespace
} // namespace jc
