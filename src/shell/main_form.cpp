/*
 * Creates the table window with its controls and manages its life, stacking and window state. The
 * constructor places the first member of each control array, with fixed pixel bounds for a
 * 1024x768 table, and later code adds to those arrays. A small QWidget subclass passes close and
 * key events to the onUnload and onKeyDown callbacks, if they are set. One instance serves the
 * whole program, created by whichever of the two accessors is called first. Its line edits may
 * come later through AddLineEdits, and until then Chat and Text1 are null.
 */
#include "shell/main_form.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPalette>
#include <QRegion>

#include "platform/diagnostics.h"
#include "platform/form.h"
#include "platform/pictures.h"
#include "platform/window_state.h"

namespace jc {

namespace {

const QColor kCaptionColour(128, 255, 255);

class MainWindowWidget : public QWidget {
public:
    explicit MainWindowWidget(MainFormWindow* owner) : owner_(owner) {}

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The handler runs while the window and its controls still exist. The close is then
        // accepted whatever the handler did, so it cannot veto it.
        if (owner_->onUnload)
            owner_->onUnload();
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (owner_->onKeyDown)
            owner_->onKeyDown(e->key(), static_cast<int>(e->modifiers()));
    }

private:
    MainFormWindow* owner_;
};

template <class T>
std::unique_ptr<T> make(QWidget* parent, float l, float t, float w, float h)
{
    auto c = std::make_unique<T>(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

std::unique_ptr<Image> image(QWidget* parent, float l, float t, float w, float h, bool stretch,
                             bool visible, const QString& windowPicture = QString())
{
    auto img = make<Image>(parent, l, t, w, h);
    img->SetStretch(stretch);
    if (!windowPicture.isEmpty())
        img->SetPicture(WindowImage(windowPicture), 0);
    // Without stretching the control keeps the size it reports after loading its picture, and the
    // w and h passed in give way to it. Callers that need a fixed size set the bounds again
    // afterwards, as AnNiu(0) and Operation(0) do.
    if (!stretch)
        img->SetBounds(l, t, img->Width(), img->Height());
    img->SetVisible(visible);
    return img;
}

std::unique_ptr<Label> label(QWidget* parent, float l, float t, float w, float h, QColor colour,
                             const QString& font = QString(), float size = 0, bool bold = false)
{
    auto lb = make<Label>(parent, l, t, w, h);
    lb->SetForeColor(colour);
    lb->SetTransparent(true);
    // An empty font name or a size of 0 leaves the label with its default font or size.
    if (!font.isEmpty())
        lb->SetFontName(font);
    if (size > 0)
        lb->SetFontSize(size);
    lb->SetFontBold(bold);
    return lb;
}

} // namespace

MainFormWindow::MainFormWindow(bool lineEditsLater)
{
    window_ = std::make_unique<MainWindowWidget>(this);
    QWidget* w = window_.get();
    w->setWindowTitle(QStringLiteral("霁川麻将"));
    w->setWindowIcon(QIcon(WindowPicture(QStringLiteral("icon"))));
    // window_ owns the widget; if Qt also deleted it on close, it would be destroyed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1024, 768);
    // The table fills the screen; a window manager's frame would cut it.
    w->setWindowFlag(Qt::FramelessWindowHint);
    WatchWindowState(w);
    // The pop-ups are its own: a window manager keeps them above it.
    SetPopUpOwner(w);
    QFont defaultFont(QStringLiteral("宋体"));
    defaultFont.setPointSizeF(9);
    w->setFont(defaultFont);
    // The pointing hand stored with the window; controls copy it when they
    // take it, so it is installed before any of them exists.
    const QPixmap& hand = WindowPicture(QStringLiteral("cursor"));
    if (!hand.isNull())
        SetHandCursorPixmap(hand, 12, 4);

    // Under the table area, never seen, whatever the table's stacking order.
    auto* underTable = new QWidget(w);
    // Hiding the parent keeps both images unseen even though they are marked visible themselves.
    underTable->hide();
    SZ_Image.SetFirst(image(underTable, 16, 48, 30, 30, true, true, QStringLiteral("die")));
    Res_Image.SetFirst(image(underTable, 64, 40, 25, 41, true, true, QStringLiteral("standing")));

    Pic1 = make<PictureBox>(w, 0, 0, 1024, 768);
    Pic1->SetPicture(WindowImage(QStringLiteral("table1024")));
    QWidget* t = Pic1->Container();
    // A click on the table gives it the keyboard focus.
    Pic1->Widget()->setFocusPolicy(Qt::ClickFocus);

    // Its picture, the 800x600 table, is loaded only by the layout that uses it.
    Pic2 = make<PictureBox>(w, 0, 82, 804, 604);
    Pic2->SetVisible(false);

    Tou.SetFirst(image(t, 8, 16, 70, 62, true, true));
    AnNiu.SetFirst(image(t, 328, 296, 49, 25, false, true));
    AnNiu(0).SetBounds(328, 296, 49, 25);
    AnNiu(0).SetHandCursor(true);
    Nid.SetFirst(label(t, 160, 8, 161, 25, kCaptionColour));
    Cash.SetFirst(label(t, 160, 40, 161, 17, kCaptionColour));
    Level.SetFirst(label(t, 160, 56, 161, 17, kCaptionColour, QStringLiteral("宋体"), 10.5f));
    Location = label(t, 760, 664, 161, 25, QColor(0, 255, 0), QStringLiteral("宋体"), 12);
    OK.SetFirst(image(t, 392, 168, 41, 49, true, false, QStringLiteral("ready")));
    Operation.SetFirst(image(t, 320, 256, 65, 33, false, true));
    Operation(0).SetBounds(320, 256, 65, 33);
    Operation(0).SetHandCursor(true);
    // The tiles hold the hand but show the default pointer until the hover
    // over an own concealed tile switches it on.
    MJ_Image.SetFirst(image(t, 136, 120, 41, 57, true, false, QStringLiteral("tile")));
    Sai_Image.Add(image(t, 48, 272, 20, 20, false, false, QStringLiteral("dicesmall")));
    Sai_Image.Add(image(t, 96, 272, 20, 20, false, false, QStringLiteral("dicesmall")));
    for (float left : {344.0f, 432.0f, 520.0f})
        Speak.Add(image(t, left, 40, 81, 81, true, false, QStringLiteral("bubble")));
    // Two columns filled row by row: i = 3 gives left 528 and top 256 + 24 * 1 = 280. The integer
    // division i / 2 picks the row.
    for (int i = 0; i < 6; ++i)
        Chi.Add(image(t, i % 2 == 0 ? 504 : 528, 256 + 24.0f * (i / 2), 25, 25, true, false));
    // This column grows upwards, from top 328 for i = 0 to 328 - 96 = 232 for i = 4.
    for (int i = 0; i < 5; ++i)
        Gang.Add(image(t, 600, 328 - 24.0f * i, 33, 25, true, false));
    Words = image(t, 360, 56, 49, 49, true, true);
    Time_Img = image(t, 10, 226, 81, 38, true, false, QStringLiteral("clock"));
    Number = label(t, 58, 234, 24, 24, QColor(0, 255, 0), QStringLiteral("宋体"), 18);
    Number->SetCaption(QStringLiteral("9"));
    Number->SetCentred(true);
    Number->SetVisible(false);
    Host = image(t, 16, 192, 71, 25, false, false, QStringLiteral("dealer"));
    ZhiNan = image(t, 8, 104, 80, 79, true, false, QStringLiteral("compass"));
    Zhuang = label(t, 56, 192, 25, 25, QColor(192, 192, 0), QStringLiteral("宋体"), 18, true);
    Zhuang->SetCaption(QStringLiteral("东"));
    Zhuang->SetVisible(false);
    Bird = image(t, 936, 680, 82, 80, true, true, QStringLiteral("logo"));
    Lbchat = label(t, 594, 694, 25, 33, Qt::black);
    Lbchat->SetHandCursor(true);
    // Two one-line lists, one above the other. AddLineEdits uses the second, Sysmsg(1), as its
    // stacking mark, so both must exist before it runs.
    for (float top : {696.0f, 712.0f}) {
        auto list = make<ListBox>(t, 312, top, 281, 14);
        list->SetColors(Qt::black, QColor(128, 255, 128));
        Sysmsg.Add(std::move(list));
    }
    Label_paopai = label(t, 106, 654, 487, 33, Qt::white, QStringLiteral("宋体"), 15);
    WebBrowser1 = make<WebView>(t, 936, 680, 81, 81);
    Gif2 = make<AnimatedGif>(t, 874, 458, 150, 200);
    Picture1 = make<PictureBox>(w, 0, 0, 0, 0);
    Picture2 = make<PictureBox>(w, 0, 0, 0, 0);

    TimerBong.SetInterval(50);
    TimerChat.SetInterval(800);
    TimerKeepAlive.SetInterval(5000);

    // Winsock1 dereferences this pointer without a test, so it has to be filled before the form is
    // handed out.
    socket_.reset(NewTcpGameSocket());
    if (!lineEditsLater)
        AddLineEdits();
}

void MainFormWindow::AddLineEdits()
{
    // Chat stands for both line edits, as they are made together. A second call therefore changes
    // nothing.
    if (Chat)
        return;
    Text1 = make<TextBox>(Pic2->Container(), 0, 0, 100, 20);
    Chat = make<TextBox>(Pic1->Container(), 312, 732, 250, 33);
    Chat->SetColors(Qt::black, QColor(128, 255, 255));
    Chat->SetFont(QStringLiteral("宋体"), 15.75f);
    // Where the window definition stacks it: right over the system lines.
    const QObjectList& siblings = Pic1->Container()->children();
    // Qt keeps child widgets in stacking order with the newest on top, so a chat box made late
    // would lie over controls meant to be above it. The loop finds the first widget after
    // Sysmsg(1), skipping children that are not widgets and Chat itself, and puts the box right
    // under it. If none follows, the box stays on top.
    for (qsizetype i = siblings.indexOf(Sysmsg(1).Widget()) + 1; i < siblings.size(); ++i) {
        auto* next = qobject_cast<QWidget*>(siblings[i]);
        if (next && next != Chat->Widget()) {
            Chat->Widget()->stackUnder(next);
            break;
        }
    }
}

MainFormWindow::~MainFormWindow()
{
    // Members are destroyed only after this body, so the window is still alive while its pop-ups
    // are let go.
    ReleasePopUps(window_.get());
    // The owner is cleared only if it is still this window, so that one set since then is kept.
    if (PopUpOwner() == window_.get())
        SetPopUpOwner(nullptr);
}

void MainFormWindow::CoverBeyond(const QRect& table)
{
    // For a 1920x1080 window and a 1024x768 table at 0,0 this leaves an L shape: 896 pixels on the
    // right and 312 at the bottom.
    const QRegion beyond = QRegion(window_->rect()).subtracted(QRegion(table));
    if (beyond.isEmpty())
        return;  // an empty mask would cover it all
    // The cover is made once and then reused, with new geometry and a new mask at each call. Its
    // parent, the window, deletes it.
    if (!cover_) {
        cover_ = new QWidget(window_.get());
        cover_->setAttribute(Qt::WA_TransparentForMouseEvents);
        cover_->setAutoFillBackground(true);
        QPalette black = cover_->palette();
        black.setColor(QPalette::Window, Qt::black);
        cover_->setPalette(black);
    }
    // It spans the whole window, so the mask can use window coordinates as they are; the mask then
    // cuts the table out.
    cover_->setGeometry(window_->rect());
    cover_->setMask(beyond);
    cover_->raise();
    cover_->show();
}

int MainFormWindow::ScaleWidth() const { return window_->width(); }
int MainFormWindow::ScaleHeight() const { return window_->height(); }

void MainFormWindow::Show() { window_->show(); }

void MainFormWindow::Raise() { RaiseWithPopUps(window_.get()); }

void MainFormWindow::Minimize()
{
    Diagnose(QStringLiteral("window"), QStringLiteral("minimized"));
    window_->showMinimized();
}

void MainFormWindow::Maximize()
{
    Diagnose(QStringLiteral("window"), QStringLiteral("maximized"));
    window_->showMaximized();
}

bool MainFormWindow::IsMinimized() const { return WindowMinimized(window_.get()); }

void MainFormWindow::SetFocus()
{
    window_->activateWindow();
    window_->setFocus();
}

// The previous socket is destroyed here, so a reference kept from Winsock1 is no longer valid
// afterwards.
void MainFormWindow::SetSocket(std::unique_ptr<GameSocket> socket) { socket_ = std::move(socket); }

namespace {
std::unique_ptr<MainFormWindow> mainForm;
}

MainFormWindow& MainForm()
{
    // A form already made without line edits is returned as it is; this call does not add them.
    if (!mainForm)
        mainForm = std::make_unique<MainFormWindow>();
    return *mainForm;
}

MainFormWindow& MainFormWithoutLineEdits()
{
    // The flag counts only if no form exists yet. After an earlier MainForm() the caller gets that
    // form, line edits included, and AddLineEdits then does nothing.
    if (!mainForm)
        mainForm = std::make_unique<MainFormWindow>(true);
    return *mainForm;
}

void UnloadMainForm() { mainForm.reset(); }
bool MainFormLoaded() { return mainForm != nullptr; }

} // namespace jc
