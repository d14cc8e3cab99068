/*
 * Plays the timed table ceremonies and owns the random generator they draw from. The results are
 * settled beforehand: the own wind and the dice values come in as arguments, and chance decides
 * only which tile turns up, how long the dice tumble and which pictures flash by. The seat draw
 * and the dice throw therefore reseed first and draw afterwards. Each wait that lets events run is
 * followed by a LeaveWatch check, since the hand can end during it; the blocking sleeps have no
 * such check.
 */
#include "table/ceremonies.h"

#include <QTime>
#include <cmath>
#include <random>

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

std::mt19937& generator()
{
    static std::mt19937 g;
    return g;
}

// Negative means that the time of day seeds the generator; zero and above is used as the seed
// itself.
long long testSeed = -1;

void effectSound(int effect)
{
    if (Data.ActionSoundOn)
        PlaySoundFile(EffectFile[static_cast<size_t>(effect)], false);
}

// Image target shows the picture that image source shows.
void copyPicture(Image& target, const Image& source)
{
    // A source without a picture clears the target, which would otherwise keep showing its old
    // one.
    if (source.HasPicture())
        target.SetPicture(source.Picture(), source.PictureId());
    else
        target.ClearPicture();
}

void showTumble(Image& die)
{
    // Picks one of the pictures 6 to 15; a draw of 0.37 gives 6 + 3 = 9. The resting faces are
    // taken from index value - 1, so a die showing 1 to 6 uses 0 to 5.
    copyPicture(die, MainForm().SZ_Image(6 + static_cast<int>(10 * RandomUnit())));
}

// False when the table was left during the tumble.
bool throwOnce(const std::array<std::int16_t, 4>& dice, int first, const LeaveWatch& watch)
{
    MainFormWindow& f = MainForm();
    // n is 20 to 24 and the loop includes both ends, so a full tumble has 21 to 25 frames.
    const int n = 20 + static_cast<int>(5 * RandomUnit());
    for (int j = 0; j <= n; ++j) {
        showTumble(f.Sai_Image(0));
        showTumble(f.Sai_Image(1));
        WaitSeconds(0.002f);
        if (watch.TableLeft())
            return false;
    }
    copyPicture(f.Sai_Image(0), f.SZ_Image(dice[static_cast<size_t>(first)] - 1));
    copyPicture(f.Sai_Image(1), f.SZ_Image(dice[static_cast<size_t>(first) + 1] - 1));
    SleepSeconds(0.6f);
    return true;
}

void buildWalls()
{
    MainFormWindow& f = MainForm();
    // Must exist before the first wait, because it remembers whether a hand was running at this
    // moment.
    const LeaveWatch watch;
    effectSound(4);
    // The first stack of each wall, lower tile first where it lies in front.
    static const int firstStacks[8][2] = {{1, 8},   {0, 8},   {35, 44},   {34, 44},
                                          {69, 80}, {68, 80}, {102, 116}, {103, 116}};
    for (const auto& s : firstStacks) {
        SetTilePicture(s[0], s[1]);
        f.MJ_Image(s[0]).SetVisible(true);
    }
    for (int s = 1; s <= 16; ++s) {
        // Each wall has 34 images, starting at 0, 34, 68 and 102. Stack s lies 2 * s further on
        // and copies the pictures of its wall's first stack, so those must be set before this
        // loop. At s = 16 the last images are 33, 67, 101 and 135.
        const int steps[8][2] = {{2 * s + 1, 1},    {2 * s, 0},        {2 * s + 35, 35},  {2 * s + 34, 34},
                                 {2 * s + 69, 69},  {2 * s + 68, 68},  {2 * s + 102, 102}, {2 * s + 103, 103}};
        for (const auto& st : steps) {
            Image& img = f.MJ_Image(st[0]);
            copyPicture(img, f.MJ_Image(st[1]));
            img.SetVisible(true);
        }
        WaitSeconds(0.01f);
        // Leaving here skips the message to the lobby and the clearing of the per-hand state
        // below.
        if (watch.TableLeft())
            return;
    }
    PostToLobby(ClientHandDealt);
    f.Gif2->SetVisible(false);
    PaopaiForm& pao = Paopai();
    pao.PP_time.SetEnabled(false);
    for (int p = 0; p < 4; ++p) {
        Data.GangTable[static_cast<size_t>(p)].fill(0);
        Data.GangSource[static_cast<size_t>(p)].fill(0);
        Data.AddGangTable[static_cast<size_t>(p)].fill(0);
    }
    Data.DrawGame = false;
    for (PaoSeatRec& s : Data.PaoSeat)
        s.Accepted = 0;
    // Entries 1 to 4 get the seat bits 1, 2, 4 and 8; entry 0 has only its Accepted cleared.
    for (int i = 1; i <= 4; ++i)
        Data.PaoSeat[static_cast<size_t>(i)].Bit = BitValue(static_cast<std::uint8_t>(i - 1));
    for (int i = 0; i < 12; ++i)
        pao.Img_pao(i).SetVisible(false);
    pao.Ima_g(0).SetVisible(false);
    pao.Ima_g(1).SetVisible(false);
    pao.lb_paopai->SetCaption(QString());
    Data.SingleDraws = 0;
}

} // namespace

LeaveWatch::LeaveWatch() : inHand_(Data.InGame) {}

// A watch made while no hand was running never reports the table as left.
bool LeaveWatch::TableLeft() const { return inHand_ && !Data.InGame; }

void SeedRandomFromClock()
{
    const long long seed =
        testSeed >= 0 ? testSeed : QTime::currentTime().msecsSinceStartOfDay() / 1000;
    generator().seed(static_cast<std::mt19937::result_type>(seed));
}

double RandomUnit()
{
    // 32 random bits over 2^32: never 1.
    return static_cast<double>(generator()()) / 4294967296.0;
}

void SetRandomSeedForTest(long long seed) { testSeed = seed; }

void ShowSeatWindDraw(int w)
{
    CheckIndex(w, 0, 3, "own seat index");
    MainFormWindow& f = MainForm();
    effectSound(3);
    const float tw = Data.TileW[0], th = Data.TileH[0];
    const QPointF row = CentredOnTable(4 * tw, 2 * th);
    const float x0 = std::nearbyint(static_cast<float>(row.x()));
    const float y0 = std::nearbyint(static_cast<float>(row.y()));
    for (int i = 0; i < 4; ++i) {
        Image& img = f.MJ_Image(i);
        img.SetHeight(th);
        img.SetWidth(tw);
        img.SetLeft(x0 + static_cast<float>(i) * tw);
        img.SetTop(y0);
        SetTilePicture(i, 7);
        img.SetVisible(true);
    }
    SleepSeconds(0.5f);
    SeedRandomFromClock();
    const int k = static_cast<int>(4 * RandomUnit());
    // w from 0 to 3 selects picture 147 down to 144.
    SetTilePicture(k, 147 - w);
    SleepSeconds(0.5f);
    for (int i = 0; i < 4; ++i)
        f.MJ_Image(i).SetVisible(false);
}

void ShowZhiNan()
{
    // The compass is decoration: nothing in it may stop the table.
    std::uint8_t& bit = Data.SeatRec[0].SeatBit;
    // bit is a reference, so the 1 stays in the seat record; SideSeatPlayers works out the other
    // positions from it after this call.
    if (bit == 0)
        bit = 1;
    MainFormWindow& f = MainForm();
    try {
        const int b = BitIndex(bit);
        if (b < static_cast<int>(CompassPics.size()))
            LoadResourcePicture(*f.ZhiNan, CompassPics[static_cast<size_t>(b)]);
    } catch (const RuntimeError&) {
    }
    f.ZhiNan->SetVisible(true);
}

void BuildWallsAtDeal()
{
    WithErrorExit(buildWalls);
}

void ThrowDice(std::array<std::int16_t, 4>& dice)
{
    MainFormWindow& f = MainForm();
    effectSound(5);
    // The caller's array is changed, and throwOnce relies on it: a 0 would ask for picture -1.
    for (std::int16_t& d : dice)
        if (d == 0)
            d = 1;
    f.Sai_Image(0).Move(400 * Data.ScaleX, 344 * Data.ScaleY);
    f.Sai_Image(1).Move(560 * Data.ScaleX, 344 * Data.ScaleY);
    f.Sai_Image(0).SetVisible(true);
    f.Sai_Image(1).SetVisible(true);
    SeedRandomFromClock();
    const LeaveWatch watch;
    // One watch covers both throws; leaving during the first skips the second, and the dice are
    // still hidden below.
    if (throwOnce(dice, 0, watch))
        throwOnce(dice, 2, watch);
    f.Sai_Image(0).SetVisible(false);
    f.Sai_Image(1).SetVisible(false);
}

} // namespace jc
