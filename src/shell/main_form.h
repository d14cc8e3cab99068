#pragma once
// The main window: one full-screen table. It holds every control of the table
// with the bounds, pictures and fonts its window definition gives them; the
// start-up layout then creates the other members of the control arrays.
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/animated_gif.h"
#include "platform/controls.h"
#include "platform/game_socket.h"
#include "platform/timer.h"
#include "platform/web_view.h"

namespace jc {

class MainFormWindow {
public:
    // lineEditsLater leaves out the two line edits (Text1 and Chat) until
    // AddLineEdits: a line edit lays out its text as it is made, which loads
    // the font database.
    explicit MainFormWindow(bool lineEditsLater = false);
    ~MainFormWindow();
    // Makes the line edits a form was made without; nothing if it has them.
    void AddLineEdits();

    QWidget* Window() const { return window_.get(); }
    // The window's inner size in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;
    void Show();
    // Above every other window, its shown pop-ups still above it.
    void Raise();
    void Minimize();
    void Maximize();
    // The real window state: restored by the user or a window manager counts.
    bool IsMinimized() const;
    void SetFocus();

    // Covers the window beyond a table smaller than it, in black above every
    // control, as the edge of a screen of the table's size would end it; the
    // pointer passes through to the table.
    void CoverBeyond(const QRect& table);
    const QWidget* Cover() const { return cover_; }

    // Replaces the game socket (tests install a fake). Takes ownership.
    void SetSocket(std::unique_ptr<GameSocket> socket);

    std::unique_ptr<PictureBox> Pic1;
    std::unique_ptr<PictureBox> Pic2;
    std::unique_ptr<TextBox> Text1;  // inside Pic2
    ControlArray<Image> Tou;
    ControlArray<Image> AnNiu;
    ControlArray<Label> Nid;
    ControlArray<Label> Cash;
    ControlArray<Label> Level;
    std::unique_ptr<Label> Location;
    ControlArray<Image> OK;
    ControlArray<Image> Operation;
    ControlArray<Image> MJ_Image;
    ControlArray<Image> SZ_Image;
    ControlArray<Image> Sai_Image;
    ControlArray<Image> Speak;
    ControlArray<Image> Chi;
    ControlArray<Image> Gang;
    std::unique_ptr<Image> Words;
    std::unique_ptr<Image> Time_Img;
    std::unique_ptr<Label> Number;
    std::unique_ptr<Image> Host;
    std::unique_ptr<Image> ZhiNan;
    std::unique_ptr<Label> Zhuang;
    std::unique_ptr<Image> Bird;
    std::unique_ptr<Label> Lbchat;
    ControlArray<ListBox> Sysmsg;
    std::unique_ptr<TextBox> Chat;
    std::unique_ptr<Label> Label_paopai;
    std::unique_ptr<WebView> WebBrowser1;
    std::unique_ptr<AnimatedGif> Gif2;
    ControlArray<Image> Res_Image;
    std::unique_ptr<PictureBox> Picture1;
    std::unique_ptr<PictureBox> Picture2;

    GameSocket& Winsock1() const { return *socket_; }
    Timer TimerBong;
    Timer TimerChat;
    Timer TimerKeepAlive;
    Timer Timer_donghua;

    // The window is being closed: the unload handler.
    std::function<void()> onUnload;
    // A key pressed with the focus on the table.
    std::function<void(int key, int shift)> onKeyDown;

private:
    std::unique_ptr<QWidget> window_;
    QWidget* cover_ = nullptr;  // owned by window_
    std::unique_ptr<GameSocket> socket_;
};

// The main window, created whole on first use.
MainFormWindow& MainForm();
// Start-up's main window: everything but its line edits, which start-up adds
// once the window is mapped and the table font has joined the font database.
MainFormWindow& MainFormWithoutLineEdits();
// Destroys the main window (tests start each case with a fresh one).
void UnloadMainForm();
bool MainFormLoaded();

} // namespace jc
