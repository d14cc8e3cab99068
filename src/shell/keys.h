#pragma once
// The keys of the main window and the window's own resize: Esc opens or
// closes the exit dialog, F1 is the boss key that hides the table at once,
// and the next restore of the window ends the boss state.
namespace jc {

// Key codes of the key-down handlers.
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int KeyAlt = 18;
constexpr int KeyC = 67;
constexpr int KeyF1 = 112;

// The key code the handlers see for a Qt key: Esc 27, F1 112, Alt 18,
// Enter 13, letters and digits their own codes, any other key 255.
int KeyCodeOf(int qtKey);

// Key-down with the focus on the table, in the chat box, on Pic2, in a
// system-message list. The table's handler returns whether it took the key:
// every key but Esc goes on to the chat's Alt-then-C sequence.
bool MainForm_Pic1_KeyDown(int keyCode, int shift);
void MainForm_Chat_KeyDown(int keyCode, int shift);
void MainForm_Pic2_KeyDown(int keyCode, int shift);
void MainForm_Sysmsg_KeyDown(int index, int keyCode, int shift);

// F1: hides the table, its pop-ups and the lobby; replies time out at once.
void BossKey();
// The main window was resized, restored or first shown.
void MainForm_Form_Resize();

} // namespace jc
