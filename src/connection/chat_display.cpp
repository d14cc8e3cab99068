/*
 * Decodes the text of one chat frame, puts "你" in place of the speaker's own tag, filters it and
 * shows it in the history and the two system lines. The tag is replaced before filtering and
 * wrapping, so both work on the final wording.
 */
#include "connection/chat_display.h"

#include "platform/code_page.h"
#include "platform/diagnostics.h"
#include "shell/chat_filter.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

void ShowReceivedChat(const std::uint8_t* frame, std::uint8_t seat)
{
    // Bytes 16..215; zero bytes stay in the text, which is shown up to the
    // first of them. A lead byte at 215 takes 216 as its trail.
    QString text;
    // A double-byte character may begin at the last position, so the caller must supply at least
    // 217 readable bytes.
    for (int h = 16; h < 216;) {
        if (frame[h] < 0x80) {
            text.append(QChar(static_cast<char16_t>(frame[h])));
            h += 1;
        } else {
            text.append(DoubleByteChar(frame[h], frame[h + 1]));
            h += 2;
        }
    }
    // Everything shows the text up to its first zero.
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    const int speaker = ScreenPosition(seat);
    if (speaker == 0) {
        const QString self = QLatin1Char('[') + Data.Player[0].Badge + QLatin1Char(']') + Data.Player[0].Nickname;
        text.replace(self, QStringLiteral("你"), Qt::CaseSensitive);
    }
    text = FilterChatText(text);

    ListBox& history = *Talk().Text1;
    AddWrappedText(history, text, 44);
    // Scrolls the history so that its newest row is in view.
    if (history.ListCount() > 0)
        history.SetTopIndex(history.ListCount() - 1);

    const QString shown = text.left(45);
    MainFormWindow& f = MainForm();
    ListBox& line0 = f.Sysmsg(0);
    ListBox& line1 = f.Sysmsg(1);
    // The lines fill from the top and then scroll: after A, B and C they show B and C.
    if (line1.ListCount() == 0 && line0.ListCount() == 0) {
        line0.Clear();
        line0.AddItem(shown);
    } else if (line1.ListCount() == 0) {
        line1.Clear();
        line1.AddItem(shown);
    } else {
        const QString older = line1.List(0);
        line0.Clear();
        line0.AddItem(older);
        line1.Clear();
        line1.AddItem(shown);
    }
    Diagnose(QStringLiteral("chat"), shown);
    // Lines spoken from screen position 0 do not start the blinking.
    if (speaker != 0)
        Data.ChatBlinkCount = 8;
}

} // namespace jc
