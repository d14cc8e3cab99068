#pragma once
// The start-up layout of the table: portraits, buttons, captions and ready
// marks; then the clock, claim buttons, tile images, dice store, system lines,
// chat box and banner.
namespace jc {

void LayoutSeatsAndButtons();
void LayoutPlayerLabels();
void LayoutActionsAndChat();

} // namespace jc
