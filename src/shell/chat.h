#pragma once
// The outgoing chat: the chat box with its Enter key and 800 ms throttle, the
// send button, the hidden chat command, and the ways the chat history window
// is shown and hidden (its button, Lbchat, Alt then C).

namespace jc {

class MainFormWindow;

// A character key in the chat box (13 for Enter): the history limit, then
// Enter sends through the throttle.
void MainForm_Chat_KeyPress(int& keyAscii);
// The send button AnNiu(0): sends the box without the throttle.
void SendChatByButton();
// 800 ms after an Enter that passed the throttle.
void MainForm_TimerChat_Timer();

// Shows the chat history window if hidden, else hides it (AnNiu(1), Lbchat).
void ToggleTalk();
void MainForm_Lbchat_Click();

// One key-down for the Alt-then-C sequence; true when it fired. Esc never
// reaches it (the table handles Esc first).
bool ChatKeySeqStep(int keyCode);
// Key-down with the focus on the table, Esc excluded: Alt then C shows the
// chat history window.
void ChatKeySeqOnTable(int keyCode);
// Key-down in the chat history list: Alt then C hides the window.
void Talk_Text1_KeyDown(int keyCode);
// Click on the strip along the top of the chat history window.
void Talk_Label1_Click();

// Wires the chat box, the throttle timer, Lbchat and the table's key-down to
// the handlers above (the chat buttons go through the buttons' click).
void ConnectChat(MainFormWindow& f);

} // namespace jc
