/*
 * Keeps one player's hand as 18 slots, with indexes marking the concealed part, next to that
 * player's score and screen positions.
 */
#pragma once
// The per-seat table record, one per screen position.
#include <QString>
#include <array>
#include <cstdint>

namespace jc {

enum SlotKindValue : std::int16_t {
    SlotEmpty = 0,
    SlotConcealed = 1,
    SlotChi = 2,
    SlotPeng = 3,
    SlotExposedKong = 4,
    SlotConcealedKong = 5,
    SlotAddedKong = 6,
};

struct TileEntry {
    std::int16_t SlotKind = 0;
    // Flag bits can sit above the low byte, so mask them off before comparing codes.
    std::int16_t Tile = 0;   // tile code
    std::int16_t Img = -1;   // MJ_Image index, -1 none
};

struct SeatState {
    QString Account;
    std::int32_t TotalScore = 0;
    std::uint8_t SeatBit = 0;
    bool DealerFlag = false;
    std::int16_t RiverX = 0, RiverY = 0;
    std::int16_t RiverX0 = 0, RiverY0 = 0;
    std::int16_t HandX = 0, HandY = 0;
    std::array<TileEntry, 18> Hand{};
    std::int16_t MeldEnd = 0;
    // Concealed tiles fill ConcealedCount slots from here: 4 and 13 mean slots 4 to 16.
    std::int16_t FirstConcealed = 0;
    std::int16_t ConcealedCount = 0;
    std::int16_t RedKongCount = 0;
    std::int16_t WildKongCount = 0;
};

} // namespace jc
