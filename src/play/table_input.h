#pragma once
// The local player's mouse input at the table: the hover raise of an own
// tile, the discard click, the five claim buttons and the kong and chi
// choice buttons.
#include <cstdint>

namespace jc {

// Claim buttons Operation(0..4).
enum ClaimButton { ButtonChi = 0, ButtonPeng = 1, ButtonKong = 2, ButtonWin = 3, ButtonPass = 4 };

void MainForm_MJ_Image_MouseMove(int index);
void MainForm_MJ_Image_MouseDown(int index);
void MainForm_Operation_Click(int index);
void MainForm_Gang_Click(int index);
void MainForm_Chi_Click(int index);

// Gives the tile images, the claim buttons and the choice buttons their
// handlers; run once the control arrays are complete.
void ConnectTableInput();

// The pass for the open offer.
void SendPass();
// Discards the tile of the own hand slot: the discard frame goes out and the
// tile lies face up in the centre, sent behind the rest of the table.
void DiscardFromSlot(int slot);
// Takes the own hand slot's tile out of the hand after its discard: the
// later tiles close the gap, the rest is sorted, the count drops by one.
void RemoveDiscardedTile(int slot);
// The kind a kong choice on hand slot s makes (ClaimAddGang, ClaimAnGang,
// ClaimMingGang), or 0 when the slot realises none the offer allows.
std::int16_t GangKindOfSlot(int s);

} // namespace jc
