/*
 * Shows a small card with a player's details when the pointer moves over a portrait. The
 * mouse-move handler picks the player by portrait index, places the card relative to the table's
 * rectangle on screen, fills nine value labels and shows it. The captions are set once in the
 * constructor, while the values are written anew at each showing. Rows are matched by position
 * alone, so kCaptions, PlayerCardValues and the Inf labels must keep the same order and length.
 */
#include "shell/player_card.h"

#include <cmath>

#include "connection/lobby.h"
#include "connection/player_info.h"
#include "platform/diagnostics.h"
#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"

namespace jc {

namespace {

LazyForm<InformationForm> card;

const char* const kCaptions[9] = {"玩家昵称", "性    别", "所 在 地", "积    分", "信 用 度",
                                  "登录次数", "掉线次数", "胜场次数", "败场次数"};

// Whole numbers in their plain decimal form, however large.
QString numberText(double v)
{
    // Format 'g' with 15 digits would turn 1e15 into an exponent, while 'f' with no decimals
    // writes it out in full. Fractions such as 12.5, and values that are not finite, take the
    // other path.
    if (std::isfinite(v) && v == std::floor(v))
        return QString::number(v, 'f', 0);
    return QString::number(v, 'g', 15);
}

} // namespace

InformationForm::InformationForm() : Form(QStringLiteral("玩家信息"), 220, 330)
{
    QWidget* w = Window();
    // The background picture carries the frame.
    w->setWindowFlag(Qt::FramelessWindowHint);
    Background = std::make_unique<Image>(w);
    Background->SetStretch(true);
    Background->SetBounds(0, 0, 220, 330);
    Background->SetPicture(WindowPicture(QStringLiteral("card")), 0);
    for (int row = 0; row < 9; ++row) {
        // Rows are 32 pixels apart: row 0 starts at 40 and row 8 at 296, so the last one ends at
        // 318, inside the card's 330.
        const float top = 40.0f + 32.0f * row;
        auto caption = std::make_unique<Label>(w);
        caption->SetBounds(row == 0 ? 22 : 24, top, 100, 22);
        caption->SetTransparent(true);
        caption->SetFontName(QStringLiteral("隶书"));
        caption->SetFontSize(14.25f);
        caption->SetFontBold(true);
        caption->SetForeColor(QColor(255, 236, 170));
        caption->SetCaption(QString::fromUtf8(kCaptions[row]));
        Captions.Add(std::move(caption));
        auto value = std::make_unique<Label>(w);
        value->SetBounds(128, top, 80, 22);
        value->SetForeColor(Qt::white);
        value->SetTransparent(true);
        value->SetFontSize(12);
        value->SetAutoSize(true);
        Inf.Add(std::move(value));
    }
}

InformationForm& Information() { return card.Get(); }
bool PlayerCardLoaded() { return card.Loaded(); }
void UnloadPlayerCard() { card.UnloadLater(); }

// Keeps the form loaded for the next showing, unlike UnloadPlayerCard. Loaded is tested first so
// that hiding never creates a card.
void HidePlayerCard()
{
    if (card.Loaded() && card.Get().Visible())
        card.Get().Hide();
}

QStringList PlayerCardValues(const PlayerInfo& p)
{
    // Sex is a number here: zero reads 女 and any other value 男.
    return {p.Nickname,
            p.Sex != 0 ? QStringLiteral("男") : QStringLiteral("女"),
            p.Locality,
            numberText(p.Points),
            numberText(p.Credit),
            QString::number(p.Logins),
            QString::number(p.Disconnects),
            QString::number(p.Wins),
            QString::number(p.Losses)};
}

void MainForm_Tou_MouseMove(int index, int, int, float, float)
{
    WithErrorExit([index] {
        CheckIndex(index, 0, 3, "portrait");
        // Mouse moves arrive in a stream, so a card already on show is left alone. It also keeps
        // its player when the pointer goes to another portrait, until something hides it.
        if (card.Loaded() && card.Get().Visible())
            return;
        const PlayerInfo& player = Data.Player[static_cast<size_t>(index)];
        // An empty nickname counts as a seat with nobody to show.
        if (player.Nickname.isEmpty())
            return;
        InformationForm& c = Information();
        const QRect table = TableRectOnScreen();
        const int width = table.width();
        const int height = table.height();
        double left, top;
        // The own portrait, index 0, has its card at the left edge, lower down and depending on
        // the scale. The other three share one height and start at thirds of the table's width.
        if (index == 0) {
            left = 0;
            top = (Data.ScaleX < 1 ? 0.30 : 0.42) * height;
        } else {
            // The division is done in whole numbers: on a table 1024 wide, index 3 gives 2 * 1024
            // / 3 = 682. With a height of 768 the top is 84.48, rounded to 84.
            left = static_cast<double>(((index - 1) * width) / 3);
            top = 0.11 * height;
        }
        c.Window()->move(table.left() + static_cast<int>(left), table.top() + static_cast<int>(std::lround(top)));
        const QStringList values = PlayerCardValues(player);
        // Values are filled in before Show, so the card does not appear with the previous player's
        // details.
        for (int row = 0; row < 9; ++row)
            c.Inf(row).SetCaption(values[row]);
        c.Show();
        Diagnose(QStringLiteral("card"), QStringLiteral("shown %1 at %2 %3")
                                             .arg(player.Nickname)
                                             .arg(c.Window()->x())
                                             .arg(c.Window()->y()));
    });
}

} // namespace jc
