#include "play/paopai_form.h"

#include <QEvent>
#include <QWidget>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"

namespace jc {

namespace {

LazyForm<PaopaiForm> paopai;

// Left edges of the six columns that the twelve count pictures share in two rows. Picture 8 gets
// column 8 % 6 = 2, so x = 123, in the lower row at y = 118.
constexpr float kColumns[6] = {12, 68, 123, 179, 234, 290};

// Answer steps of MsgPao Value(1).
constexpr std::int16_t kDealerCount = 0;
constexpr std::int16_t kAgreement = 2;

// A spectator's dialog only shows the negotiation: its clicks and its
// countdown close it, and the watched player answers for himself.
void sendPao(std::int16_t step, std::int16_t answer)
{
    if (Data.Spectating)
        return;
    // Value[3] depends on the step in Value[1]: for kDealerCount it is the count 0 to 11, for
    // kAgreement it is 1 or 0.
    MsgRec m;
    m.Code = MsgPao;
    m.Seat = Data.SeatRec[0].SeatBit;
    m.Value[1] = step;
    m.Value[3] = answer;
    SendPacket(m);
}

// Raises the dialog when it is shown and whenever the main window comes up
// over it.
class KeepOnTop : public QObject {
public:
    explicit KeepOnTop(QWidget* dialog) : dialog_(dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The one filter sits on both windows, so the event may come from either. A hidden dialog
        // is left alone.
        const QEvent::Type t = e->type();
        if ((t == QEvent::Show || t == QEvent::WindowActivate || t == QEvent::WindowStateChange) &&
            dialog_->isVisible())
            dialog_->raise();
        // False lets the event travel on; true would swallow the main window's own show and
        // activation handling.
        return false;
    }

private:
    QWidget* dialog_;
};

std::unique_ptr<Image> picture(QWidget* parent, float left, float top, float w, float h, const QString& name)
{
    // Pictures start hidden because the two sets overlap: the answers cover y 94 to 122, the count
    // rows 74 to 98 and 118 to 142. Only one set can be shown at a time.
    auto img = std::make_unique<Image>(parent);
    img->SetStretch(true);
    img->SetBounds(left, top, w, h);
    img->SetPicture(WindowImage(name), 0);
    img->SetHandCursor(true);
    img->SetVisible(false);
    return img;
}

} // namespace

PaopaiForm::PaopaiForm() : Form(QStringLiteral("跑牌"), 350, 200)
{
    QWidget* w = Window();
    // Its picture is its frame: no title bar, so no minimise or maximise box,
    // which a window manager may offer whatever the window asks.
    w->setWindowFlag(Qt::FramelessWindowHint);
    w->setFixedSize(350, 200);
    Background = std::make_unique<PictureBox>(w);
    Background->SetBounds(0, 0, 350, 200);
    Background->SetPicture(WindowImage(QStringLiteral("paopai")));
    QWidget* c = Background->Container();

    for (int i = 0; i < 12; ++i) {
        Image& img = Img_pao.Add(
            picture(c, kColumns[i % 6], i < 6 ? 74 : 118, 43, 24, QStringLiteral("pao%1").arg(i)));
        img.onClick = [i](int, int, float, float) { Paopai_Img_pao_Click(i); };
    }
    Image& disagree = Ima_g.Add(picture(c, 194, 94, 65, 28, QStringLiteral("disagree")));
    disagree.onClick = [](int, int, float, float) { Paopai_Ima_g_Click(0); };
    Image& agree = Ima_g.Add(picture(c, 70, 94, 65, 28, QStringLiteral("agree")));
    agree.onClick = [](int, int, float, float) { Paopai_Ima_g_Click(1); };

    lb_paopai = std::make_unique<Label>(c);
    lb_paopai->SetBounds(12, 36, 327, 31);
    lb_paopai->SetFontName(QStringLiteral("隶书"));
    lb_paopai->SetFontSize(15);
    lb_paopai->SetFontBold(true);
    lb_paopai->SetForeColor(QColor(255, 192, 128));

    pp = std::make_unique<Label>(c);
    pp->SetBounds(168, 170, 13, 24);
    pp->SetFontName(QStringLiteral("黑体"));
    pp->SetFontSize(18);
    pp->SetFontBold(true);
    pp->SetForeColor(Qt::black);
    pp->SetCaption(QStringLiteral("5"));

    PP_time.SetInterval(1000);
    PP_time.onTimer = [] { Paopai_PP_time_Timer(); };

    keepOnTop_ = std::make_unique<KeepOnTop>(w);
    Paopai_Form_Load(*this);
}

// The filter leaves the main window's list by itself when it is destroyed.
PaopaiForm::~PaopaiForm() = default;

PaopaiForm& Paopai() { return paopai.Get(); }

void UnloadPaopai() { paopai.Unload(); }

void ClosePaopai()
{
    // Asked first so that closing does not load a dialog that was never used.
    if (!paopai.Loaded())
        return;
    PaopaiForm& form = paopai.Get();
    form.PP_time.SetEnabled(false);
    form.Hide();
    Data.PaoChoiceOpen = false;
}

void Paopai_Form_Load(PaopaiForm& form)
{
    // Fully opaque on every system, so no translucency is set up; what is
    // left is the place over the table and staying above the main window.
    QWidget* dialog = form.Window();
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QWidget* main = MainForm().Window();
    dialog->move(PopUpCentredOnTable(dialog->size()));
    main->installEventFilter(form.KeepOnTopFilter());
    dialog->installEventFilter(form.KeepOnTopFilter());
}

void Paopai_Img_pao_Click(int index)
{
    WithErrorExit([index] {
        PaopaiForm& form = Paopai();
        // Once the choice is closed, a click sends nothing and only hides the dialog.
        if (Data.PaoChoiceOpen) {
            CheckIndex(index, 0, 11, "pao count");
            form.PP_time.SetEnabled(false);
            sendPao(kDealerCount, static_cast<std::int16_t>(index));
        }
        form.Hide();
    });
}

void Paopai_Ima_g_Click(int index)
{
    WithErrorExit([index] {
        PaopaiForm& form = Paopai();
        CheckIndex(index, 0, 1, "pao answer");
        form.PP_time.SetEnabled(false);
        sendPao(kAgreement, static_cast<std::int16_t>(index));
        form.Hide();
    });
}

void Paopai_PP_time_Timer()
{
    WithErrorExit([] {
        PaopaiForm& form = Paopai();
        // Needs a positive number in the caption when the timer starts. From 5 the ticks give 4,
        // 3, 2, 1, 0 and the answer goes out on the fifth; text that is no number reads as 0,
        // gives -1 and misses the test for 0.
        const int left = form.pp->Caption().toInt() - 1;
        form.pp->SetCaption(QString::number(left));
        if (left != 0)
            return;
        form.PP_time.SetEnabled(false);
        Data.PaoChoiceOpen = false;
        // A silent dealer counts as choosing 0 and any other silent player as agreeing, so the
        // negotiation does not wait for a click.
        if (Data.SeatRec[0].DealerFlag)
            sendPao(kDealerCount, 0);
        else
            sendPao(kAgreement, 1);
        form.Hide();
    });
}

} // namespace jc
