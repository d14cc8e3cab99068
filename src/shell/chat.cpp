/*
 * Carries a typed line from the chat box to SendPacket, and shows or hides the chat history
 * window. Enter and the send button both end in sendChatOut, which takes its text from
 * Data.ChatOut and not from an argument. Only Enter is held back by Data.ChatReady, which it
 * lowers and TimerChat raises again. Alt and C pressed on the table or in the history list feed
 * one shared Data.ChatKeySeq. ConnectChat hooks the box, the timer, Lbchat and the table's
 * key-down to these handlers.
 */
#include "shell/chat.h"

#include <QApplication>

#include "connection/frames.h"
#include "shell/keys.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"

namespace jc {

namespace {

const QString kTooFast = QStringLiteral("（发送消息太快！）");
const QString kHiddenCommand = QStringLiteral("vudorinkel");
const QString kHiddenReply = QStringLiteral("玩的真爽！");
constexpr int kHistoryLimit = 100;

MsgRec chatRecord()
{
    MsgRec msg;
    msg.Code = MsgChat;
    msg.Seat = Data.SeatRec[0].SeatBit;
    return msg;
}

QString chatLine(const QString& text)
{
    const PlayerInfo& own = Data.Player[0];
    return QLatin1Char('[') + own.Badge + QLatin1Char(']') + own.Nickname + QStringLiteral("说道： ") + text;
}

// ChatOut already holds the line's text; sends it unless it is empty.
void sendChatOut(const MsgRec& msg)
{
    // The test has to come before the wrapping: chatLine adds the badge brackets, so its result is
    // never empty.
    if (Data.ChatOut.isEmpty())
        return;
    Data.ChatOut = chatLine(Data.ChatOut);
    MainForm().Chat->SetText(QString());
    SendPacket(msg);
}

void scrollToEnd(ListBox& list)
{
    if (list.ListCount() > 0)
        list.SetTopIndex(list.ListCount() - 1);
}

// The table holds the focus when no control of the window has it.
bool tableHasFocus(const MainFormWindow& f)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr || focus == f.Window() || focus == f.Pic1->Widget();
}

} // namespace

void MainForm_Chat_KeyPress(int& keyAscii)
{
    ListBox& history = *Talk().Text1;
    // Checked on each key, before the Enter and spectator tests, so typing alone can empty the
    // list. 100 lines still stay; at 101 the whole list goes, not just the oldest line.
    if (history.ListCount() > kHistoryLimit)
        history.Clear();
    if (keyAscii != KeyEnter || Data.Spectating)
        return;

    TextBox& box = *MainForm().Chat;
    if (Data.ChatReady) {
        // The pause starts before the text is looked at, so Enter on an empty box also closes the
        // throttle for 800 ms although nothing is sent.
        Data.ChatReady = false;
        MainForm().TimerChat.SetEnabled(true);
        const MsgRec msg = chatRecord();
        Data.ChatOut = box.Text();
        // Only Enter knows the command, and only the exact word.
        if (Data.ChatOut == kHiddenCommand) {
            Data.AutoPlay = false;
            Data.TurnTime = 9;
            Data.ChatOut = kHiddenReply;
        }
        sendChatOut(msg);
    } else if (!box.Text().isEmpty()) {
        // Too soon: the line is dropped, and the notice waits in the history.
        history.AddItem(kTooFast);
        box.SetText(QString());
        scrollToEnd(history);
    }
}

void SendChatByButton()
{
    const MsgRec msg = chatRecord();
    Data.ChatOut = MainForm().Chat->Text();
    sendChatOut(msg);
}

void MainForm_TimerChat_Timer()
{
    MainForm().TimerChat.SetEnabled(false);
    Data.ChatReady = true;
}

void ToggleTalk()
{
    TalkForm& talk = Talk();
    if (talk.Visible()) {
        talk.Hide();
        return;
    }
    talk.ShowTopmost();
    if (Data.ScaleY < 1)
        talk.PlaceOverTable(0.27, 0.60);
    else
        talk.PlaceOverTable(0.30, 0.66);
}

void MainForm_Lbchat_Click() { ToggleTalk(); }

bool ChatKeySeqStep(int keyCode)
{
    std::array<bool, 2>& seq = Data.ChatKeySeq;
    if (keyCode == KeyAlt)
        seq[0] = true;
    else if (keyCode == KeyC)
        seq[1] = true;
    else
        seq = {false, false};
    // The flags keep no order, so C then Alt fires just as Alt then C does. Clearing them makes
    // the next firing need both keys again.
    if (seq[0] && seq[1]) {
        seq = {false, false};
        return true;
    }
    return false;
}

void ChatKeySeqOnTable(int keyCode)
{
    if (!ChatKeySeqStep(keyCode))
        return;
    // Always the larger layout's place, whatever the scale.
    TalkForm& talk = Talk();
    talk.ShowTopmost();
    talk.PlaceOverTable(0.30, 0.66);
}

void Talk_Text1_KeyDown(int keyCode)
{
    if (ChatKeySeqStep(keyCode))
        Talk().Hide();
}

void Talk_Label1_Click() { Talk().Hide(); }

void ConnectChat(MainFormWindow& f)
{
    f.Chat->onKeyPress = [](int* key) { MainForm_Chat_KeyPress(*key); };
    f.TimerChat.SetInterval(800);
    f.TimerChat.SetEnabled(false);
    f.TimerChat.onTimer = MainForm_TimerChat_Timer;
    f.Lbchat->onClick = [](int, int, float, float) { MainForm_Lbchat_Click(); };
    f.onKeyDown = [&f](int qtKey, int) {
        const int key = KeyCodeOf(qtKey);
        // The focus test keeps a C typed in the chat box from advancing the sequence. Esc is left
        // out because any key other than Alt and C would clear the flags.
        if (key != KeyEsc && tableHasFocus(f))
            ChatKeySeqOnTable(key);
    };
}

} // namespace jc
