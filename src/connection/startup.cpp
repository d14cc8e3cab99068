#include "connection/startup.h"

#include <new>

#include "connection/command_line.h"
#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/main_loop.h"
#include "connection/proxy.h"
#include "platform/diagnostics.h"
#include "platform/message_box.h"
#include "platform/pictures.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "platform/table_font.h"
#include "play/own_melds.h"
#include "play/table_input.h"
#include "shell/chat.h"
#include "shell/keys.h"
#include "shell/main_form.h"
#include "shell/shell_events.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

const QString kWarning = QStringLiteral("警告");

void fillScreen(MainFormWindow& f)
{
    const QSize screen = ScreenSize();
    f.Window()->setGeometry(0, 0, screen.width(), screen.height());
    f.Pic1->SetBounds(0, 0, static_cast<float>(f.ScaleWidth()), static_cast<float>(f.ScaleHeight()));
}

// Picks one of two layouts. Exactly 1024 by 768 keeps factor 1 and the existing positions; any
// other screen size takes the 800 by 600 layout, where both factors are 0.78125 (600/768 and
// 800/1024) and the controls below get fixed positions.
void chooseScale(MainFormWindow& f)
{
    const QSize screen = ScreenSize();
    if (screen.width() == 1024 && screen.height() == 768) {
        Data.ScaleX = Data.ScaleY = 1.0f;
        return;
    }
    Data.ScaleY = 600.0f / 768.0f;
    Data.ScaleX = 800.0f / 1024.0f;
    f.Pic2->SetPicture(WindowImage(QStringLiteral("table800")));
    f.Pic1->ClearPicture();
    f.Pic1->PaintPicture(f.Pic2->Picture(), 0, 0);
    f.Pic1->SendToBack();
    f.Host->Move(6, 192);
    f.Zhuang->Move(45, 192);
    f.Sysmsg(0).SetFontSize(8);
    f.Sysmsg(1).SetFontSize(8);
    f.Time_Img->Move(6, 223);
    f.Number->Move(53, 223);
    f.Gif2->SetBounds(650, 309, 150, 200);
    f.Label_paopai->SetBounds(84, 510, 450, 31);
    f.Label_paopai->BringToFront();
}

void initSound(MainFormWindow& f)
{
    // The switches go on before the sound set-up, and InitSoundFiles runs before EffectFile[1] is
    // read for the looping sound.
    Data.MusicOn = Data.SystemSoundOn = Data.ActionSoundOn = true;
    InitSoundFiles();
    if (Data.ActionSoundOn) {
        InitDirectSound(f.Window());
        StopSound();
        PlaySoundFile(EffectFile[1], true);
        SetSoundVolume(3000);
    }
}

// Stores the parsed fields; the password stays with the caller.
void applyCommandLine(MainFormWindow& f, const CommandLine& c)
{
    Data.Spectating = c.spectating;
    Data.SeatRec[0].Account = c.account;
    Data.ServerHost = c.serverHost;
    Data.ServerPort = c.serverPort;
    if (c.hasLocation) {
        Label& location = *f.Location;
        // The two size rules add up: in the small layout a location of 12 characters first gets
        // size 10, then 2 less for being longer than 10 characters, so 8. ScaleX must already be
        // set by chooseScale.
        if (Data.ScaleX < 1)
            location.SetFontSize(10);
        if (c.location.size() > 10)
            location.SetFontSize(location.FontSize() - 2);
        location.SetCaption(c.location);
        // The watched player's id is taken over only when the command line also carried a
        // location.
        if (c.spectating)
            Data.Player[0].UserId = c.watchedUserId;
    }
    Data.ProxyKind = c.proxyKind;
    Data.ProxyHost = c.proxyHost;
    Data.ProxyPort = c.proxyPort;
    Data.ProxyUser = c.proxyUser;
    // The cast keeps one byte, so lengths up to 255 are held exactly; the same goes for the
    // password length below.
    Data.ProxyUserLen = static_cast<std::uint8_t>(c.proxyUser.size());
    Data.ProxyPassword = c.proxyPassword;
    Data.ProxyPasswordLen = static_cast<std::uint8_t>(c.proxyPassword.size());
}

void connect(MainFormWindow& f)
{
    GameSocket& socket = f.Winsock1();
    switch (Data.ProxyKind) {
    case 0:
        socket.SetRemoteHost(Data.ServerHost);
        socket.SetRemotePort(Data.ServerPort);
        socket.Connect();
        // A direct connection starts its login wait here, with the timer running and the tick
        // count at zero. The proxy branch leaves LoginPending off and hands the socket to
        // ProxyConnect.
        f.TimerBong.SetEnabled(true);
        Data.LoginPending = true;
        Data.LoginTicks = 0;
        break;
    case 5:
        Data.LoginPending = false;
        ProxyConnect(socket);
        break;
    default:
        break;  // no connection: the client waits
    }
}

void load()
{
    if (AnotherInstanceRunning()) {
        MsgBox(QStringLiteral(" 霁川麻将游戏已经运行！"), kWarning);
        RestoreLobbyWindow();
        EndProgram();
    }
    RestoreLobbyWindow();
    Data.FirstStart = true;
    Data.AutoPlay = false;
    Data.TurnTime = 8;

    MainFormWindow& f = MainForm();
    ConnectMainLoop();
    fillScreen(f);
    chooseScale(f);
    if (!TableFillsScreen()) {
        f.CoverBeyond(TableRect().toRect());
        SetMessageBoxArea(TableRectOnScreen);
    }

    f.Gif2->SetVisible(false);

    Data.TablePrepared = false;
    Data.ChatBlinkCount = 0;
    Data.SeatedCount = 0;
    Data.HandBegun = 0;
    InitPictureIds();
    LayoutSeatsAndButtons();
    Data.RoundNo = -1;
    Data.LastDiscardImage = -1;
    Data.BlinkPrevImage = -1;

    std::optional<CommandLine> line;
    try {
        line = ParseCommandLine(CommandLineText());
    } catch (const RefusedField& refused) {
        // The lobby sees the plain error exit; whoever runs the client learns why.
        TellDeveloper(QStringLiteral("refused"), QStringLiteral("command line: ") + refused.Text());
        throw;
    }
    if (!line) {
        MsgBox(QStringLiteral("本游戏需从游戏大厅中启动！"), kWarning);
        EndProgram();
    }
    applyCommandLine(f, *line);

    f.Sysmsg(0).Clear();
    f.Sysmsg(0).AddItem(QStringLiteral("正在连接服务器..."));
    f.TimerBong.SetEnabled(false);
    Data.ProxyDone = true;
    Data.LoginFrame = BuildLoginFrame(line->account, line->password);
    // The password lives on only inside the login frame.
    line->password.fill(QChar(0));
    line->password.clear();

    f.Show();
    // The first show runs the resize handler, which minimises the lobby. Its
    // event came inside the show, before the shell that hears it is connected
    // (the shell waits for the chat box): run it now, after the map request.
    MainForm_Form_Resize();
    // The window is mapped now; what its first paint does not show follows,
    // in start-up's own order, so that the table comes up without waiting
    // for the sound device or the socket.
    const QString coin = CoinAnimationFile();
    Data.CoinAnim = FileExists(coin) && f.Gif2->SetFileName(coin);

    f.Timer_donghua.SetInterval(2350);
    f.Timer_donghua.SetEnabled(false);
    Data.BannerFailed = false;
    Data.BannerStarted = false;

    Data.SendPump = Data.RecvPump = Data.LoginPending = Data.BlinkPump = false;
    Data.ConnCheck = Data.ReplyWait = Data.ContinueWait = false;
    Data.ConnTicks = 0;
    Data.BubbleShown = false;
    Data.ChatReady = true;
    Data.RecvIdleRuns = 0;
    Data.LoginInProgress = false;

    initSound(f);

    // Nothing has laid out text yet: the table font joins the font database
    // before the first text, and the line edits, which lay out theirs as they
    // are made, come after it.
    InstallTableFont(ProgramDir() + QLatin1Char('/') + QLatin1String(kTableFontFile));
    f.AddLineEdits();
    ConnectChat(f);
    // The table is whole before the connection, whose wait for a proxy lets
    // the window paint; it answers the player only once that wait is over.
    LayoutActionsAndChat();
    connect(f);
    ConnectShell();
    ConnectTableInput();

    Data.SeatRec[0].SeatBit = 0;
    if (Data.Spectating)
        Data.RoundNo = 0;

    TheLobbyLink().AttachMainWindow(f.Window());
    PrevWndProc = TheLobbyLink().SetWindowProc(MainWndProc);
}

} // namespace

void MainForm_Form_Load()
{
    WithErrorExit(load);
}

void MainForm_Form_Unload()
{
    TheLobbyLink().SetWindowProc(PrevWndProc);
    if (Data.MusicOn)
        StopMusicSegment();
    if (Data.ActionSoundOn)
        StopSound();
    EndProgram();
}

} // namespace jc
