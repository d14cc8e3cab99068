#include "shell/talk_form.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/diagnostics.h"
#include "platform/pictures.h"
#include "shell/chat.h"
#include "shell/keys.h"
#include "shell/main_form.h"
#include "table/layout.h"

namespace jc {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

LazyForm<TalkForm> talk;

// The sunken panel of the framed background, which the history list fills.
const QColor kPanel(46, 20, 12);
const QColor kText(255, 232, 160);

} // namespace

// Key-downs of the history list go to its handler.
class TalkForm::KeyFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            Talk_Text1_KeyDown(KeyCodeOf(static_cast<QKeyEvent*>(e)->key()));
        // The key is only observed; the list still handles it itself.
        return false;
    }
};

TalkForm::TalkForm() : Form(QStringLiteral("聊天"), kWidth, kHeight), keys_(std::make_unique<KeyFilter>())
{
    QWidget* w = Window();
    w->setFixedSize(kWidth, kHeight);
    // The background picture carries the frame.
    w->setWindowFlag(Qt::FramelessWindowHint);
    // The window's default font, as the main window's: the history's lines
    // are wrapped in its columns.
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    w->setFont(font);
    Background = std::make_unique<Image>(w);
    Background->SetStretch(true);
    Background->SetBounds(0, 0, kWidth, kHeight);
    Background->SetPicture(WindowPicture(QStringLiteral("frame320")), 0);

    Text1 = std::make_unique<ListBox>(w);
    Text1->SetBounds(8, 16, 305, 158);
    Text1->SetColors(kPanel, kText);
    Text1->Widget()->installEventFilter(keys_.get());

    Label1 = std::make_unique<Label>(w);
    Label1->SetBounds(8, 0, 305, 17);
    Label1->SetTransparent(true);
    Label1->SetHandCursor(true);
    Label1->onClick = [](int, int, float, float) { Talk_Label1_Click(); };

    PlaceOverTable(0.30, 0.66);
}

TalkForm::~TalkForm()
{
    if (Text1 && Text1->Widget())
        Text1->Widget()->removeEventFilter(keys_.get());
}

void TalkForm::ShowTopmost()
{
    if (!topmost_) {
        Window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        topmost_ = true;
    }
    const bool wasVisible = Visible();
    Show();
    if (wasVisible)
        Window()->raise();
    // The rows on view, for the tests of the real binary.
    QStringList rows(QStringLiteral("shown"));
    const int end = std::min(Text1->ListCount(), Text1->TopIndex() + Text1->VisibleRows());
    for (int i = Text1->TopIndex(); i < end; ++i)
        rows << Text1->List(i);
    Diagnose(QStringLiteral("chat window"), rows.join(QLatin1Char('\t')));
}

void TalkForm::PlaceOverTable(double fractionX, double fractionY)
{
    const QRectF table = TableRect();
    left_ = static_cast<int>(std::lround(fractionX * table.width()));
    top_ = static_cast<int>(std::lround(fractionY * table.height()));
    Window()->move(left_, top_);
}

TalkForm& Talk() { return talk.Get(); }
void UnloadTalk() { talk.Unload(); }

} // namespace jc
