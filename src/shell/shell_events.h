#pragma once
// Connects the main window's buttons, portraits, keys, resize, banner and
// coin-animation timer to the window shell's handlers. Start-up calls it
// once the control arrays are complete, before the window is first shown.
namespace jc {

void ConnectShell();

} // namespace jc
