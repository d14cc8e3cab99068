#pragma once
// The keys of the main window and the window's own resize: Esc opens or
// closes the exit dialog, F1 is the boss key that hides the table at once,
// and the next restore of the window ends the boss state.
namespace jc {

// Key codes as the handlers see them.
enum KeyCode : int { KeyEnter = 13, KeyAlt = 18, KeyEsc = 27, KeyC = 67, KeyF1 = 112, KeyOther = 255 };
// The key code of a Qt key.
int KeyCodeOf(int qtKey);

// Key-down with the focus on the table, in the chat box, on Pic2, in a
// system-message list.
void MainForm_Pic1_KeyDown(int keyCode, int shift);
void MainForm_Chat_KeyDown(int keyCode, int shift);
void MainForm_Pic2_KeyDown(int keyCode, int shift);
void MainForm_Sysmsg_KeyDown(int index, int keyCode, int shift);

// F1: hides the table, its pop-ups and the lobby; replies time out at once.
void BossKey();
// The main window was resized, restored or first shown.
void MainForm_Form_Resize();

} // namespace jc
