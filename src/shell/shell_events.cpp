#include "shell/shell_events.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "shell/banner.h"
#include "shell/buttons.h"
#include "shell/keys.h"
#include "shell/main_form.h"
#include "shell/player_card.h"

namespace jc {

namespace {

int shiftOf(Qt::KeyboardModifiers m)
{
    int v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}

// Routes key-downs by the widget that has the focus, so that a key the chat
// box lets through is not taken for a key on the table; and the window's own
// resize and state changes to the resize handler.
class ShellEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A main window being destroyed still sends its controls' hide
        // events: they must not make a new one.
        if (!MainFormLoaded())
            return false;
        MainFormWindow& f = MainForm();
        if (watched == f.Window() && (e->type() == QEvent::Resize || e->type() == QEvent::WindowStateChange)) {
            MainForm_Form_Resize();
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // Each key once, where it was first delivered: the widget that has
        // the window's focus, or the window itself.
        QWidget* focus = f.Window()->focusWidget();
        if (watched != (focus ? focus : f.Window()))
            return false;
        const int code = KeyCodeOf(key->key());
        const int shift = shiftOf(key->modifiers());
        if (watched == f.Chat->Widget()) {
            MainForm_Chat_KeyDown(code, shift);
            return false;  // the box still types the character
        }
        if (watched == f.Pic2->Widget()) {
            MainForm_Pic2_KeyDown(code, shift);
            return false;
        }
        for (int i = 0; i < f.Sysmsg.Count(); ++i)
            if (watched == f.Sysmsg(i).Widget()) {
                MainForm_Sysmsg_KeyDown(i, code, shift);
                return false;
            }
        // A key the table does not take goes on up to the main window's own
        // key-down, where the chat's key sequence reads it.
        if (watched == f.Pic1->Widget() || watched == f.Window())
            return MainForm_Pic1_KeyDown(code, shift);
        return false;
    }
};

ShellEventFilter* filter = nullptr;

void watch(QWidget* w)
{
    if (!filter)
        filter = new ShellEventFilter;
    w->installEventFilter(filter);
}

} // namespace

void ConnectShell()
{
    MainFormWindow& f = MainForm();
    for (int k = 0; k < f.AnNiu.Count(); ++k) {
        f.AnNiu(k).onClick = [k](int, int, float, float) { MainForm_AnNiu_Click(k); };
        f.AnNiu(k).onMouseMove = [k](int b, int s, float x, float y) { MainForm_AnNiu_MouseMove(k, b, s, x, y); };
    }
    for (int p = 0; p < f.Tou.Count(); ++p)
        f.Tou(p).onMouseMove = [p](int b, int s, float x, float y) { MainForm_Tou_MouseMove(p, b, s, x, y); };
    f.Pic1->onMouseMove = MainForm_Pic1_MouseMove;
    f.Timer_donghua.onTimer = MainForm_Timer_donghua_Timer;
    f.WebBrowser1->onDocumentComplete = MainForm_WebBrowser1_DocumentComplete;
    f.WebBrowser1->onNavigateError = MainForm_WebBrowser1_NavigateError;

    // The table takes the focus when clicked, as its picture box did.
    f.Pic1->Widget()->setFocusPolicy(Qt::ClickFocus);
    f.Pic2->Widget()->setFocusPolicy(Qt::ClickFocus);
    watch(f.Window());
    watch(f.Pic1->Widget());
    watch(f.Pic2->Widget());
    watch(f.Chat->Widget());
    for (int i = 0; i < f.Sysmsg.Count(); ++i)
        watch(f.Sysmsg(i).Widget());
}

} // namespace jc
