#pragma once
// The main window's nine picture buttons AnNiu(0..8): what a click does, the
// highlighted picture while the mouse is over a button, the table's mouse-move
// that takes the highlights back and lowers a raised own tile, and the end of
// the gold-coin animation.
#include <QString>

namespace jc {

// Button 2 shows its start pictures until the first accepted click or the
// first hand of a seating.
bool StartButtonInStartState();
// The ButtonPics entry of button k, normal or highlighted.
const QString& ButtonPicture(int k, bool highlighted);

// The hand is over: the send, chat-window and start/continue buttons that the
// hand information disabled take clicks again, with their plain pictures.
void ReleaseHandButtons();

void MainForm_AnNiu_Click(int index);
void MainForm_AnNiu_MouseMove(int index, int button, int shift, float x, float y);
void MainForm_Pic1_MouseMove(int button, int shift, float x, float y);
void MainForm_Timer_donghua_Timer();

// Places a pop-up at (left, top) from the table's top-left corner.
class Form;
void PlaceOverTable(Form& form, double left, double top);

} // namespace jc
