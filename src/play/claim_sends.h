#pragma once
// The own claims: finding the hand slots that realise an offered chi or kong,
// the choice buttons when there are several, and the claim frames. The
// senders only prepare the next meld's slots; the melds change when the
// server announces the claim.
#include <cstdint>
#include <vector>

namespace jc {

// Finds the chi options for the claimed tile in the sorted own hand: pairs of
// hand slots in Data.ChiChoice. Returns how many entries were filled (two
// per option: 0, 2, 4 or 6).
int FindChiOptions(std::int16_t tile);

struct GangOption {
    std::int16_t slot;  // own hand slot, also in Data.GangChoice
    std::int16_t kind;  // ClaimAddGang, ClaimMingGang or ClaimAnGang
};
// The kong options the last offer's KongKinds allow, in the order found;
// their slots go into Data.GangChoice.
std::vector<GangOption> FindGangOptions();

// The first slot of the own concealed pair of tile, or -1.
int FindPengPair(std::int16_t tile);

// Sends the single chi option at once, or shows the chi choice buttons with
// the half-time countdown.
void ShowChiChoices(std::int16_t tile);
// Sends the single kong option (or, when the time-out answers, the first one)
// at once, or shows the kong choice buttons with the half-time countdown.
void ShowGangChoices();

void SendChi(std::int16_t a, std::int16_t b);
void SendPeng(std::int16_t tile);
void SendMingGang(std::int16_t a);
void SendAddGang(std::int16_t a);
void SendAnGang(std::int16_t a);
void SendWin();

// Sends a kong option by its kind.
void SendGangOfKind(std::int16_t kind, std::int16_t slot);

// The half of the turn time for a choice, shown in green.
void StartChoiceCountdown();

} // namespace jc
