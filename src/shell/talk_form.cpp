#include "shell/talk_form.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "shell/chat.h"
#include "shell/main_form.h"

namespace jc {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

LazyForm<TalkForm> talk;

// The window's framed background: a dark panel with a gold edge and a lit
// band along the top, where the strip that hides the window lies.
QPixmap framedBackground()
{
    QPixmap pic(kWidth, kHeight);
    pic.fill(QColor(20, 40, 36));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 16);
    band.setColorAt(0, QColor(120, 92, 40));
    band.setColorAt(1, QColor(60, 46, 20));
    p.fillRect(QRect(0, 0, kWidth, 16), band);
    p.setPen(QPen(QColor(220, 184, 96), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 6, 6);
    p.setPen(QPen(QColor(150, 120, 60), 1));
    p.drawRect(QRect(7, 15, 307, 160));
    return pic;
}

} // namespace

// Key-downs of the history list go to its handler.
class TalkForm::KeyFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            Talk_Text1_KeyDown(KeyCodeFromQt(static_cast<QKeyEvent*>(e)->key()));
        return false;
    }
};

TalkForm::TalkForm() : Form(QStringLiteral("聊天"), kWidth, kHeight), keys_(std::make_unique<KeyFilter>())
{
    QWidget* w = Window();
    w->setFixedSize(kWidth, kHeight);
    Background = std::make_unique<Image>(w);
    Background->SetStretch(true);
    Background->SetBounds(0, 0, kWidth, kHeight);
    Background->SetPicture(framedBackground());

    Text1 = std::make_unique<ListBox>(w);
    Text1->SetBounds(8, 16, 305, 158);
    Text1->SetColors(QColor(20, 40, 36), QColor(128, 255, 255));
    Text1->Widget()->installEventFilter(keys_.get());

    Label1 = std::make_unique<Label>(w);
    Label1->SetBounds(8, 0, 305, 17);
    Label1->SetTransparent(true);
    Label1->SetHandCursor(true);
    Label1->onClick = [](int, int, float, float) { Talk_Label1_Click(); };

    PlaceOverMainForm(0.30, 0.66);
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
}

void TalkForm::PlaceOverMainForm(double fractionX, double fractionY)
{
    const MainFormWindow& f = MainForm();
    left_ = static_cast<int>(std::lround(fractionX * f.ScaleWidth()));
    top_ = static_cast<int>(std::lround(fractionY * f.ScaleHeight()));
    Window()->move(left_, top_);
}

TalkForm& Talk() { return talk.Get(); }
void UnloadTalk() { talk.Unload(); }

} // namespace jc
