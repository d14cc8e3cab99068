// The seating and connection messages: the login reply, the profiles and
// ready marks of waiting players, the seat names, departures and notices.
#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "platform/code_page.h"
#include "platform/runtime_error.h"
#include "platform/system.h"
#include "shell/main_form.h"
#include "table/data.h"

namespace jc {

const char* const OperatorSite = "http://www.xiuheshanzhuang.com";

void OnLoginReply(const MsgRec& msg)
{
    MainFormWindow& f = MainForm();
    f.TimerKeepAlive.SetEnabled(true);
    Data.LoginInProgress = false;
    const int result = msg.Value[3];
    if (result == 1) {
        if (Data.HandBegun != 0)
            return;
        PostToLobby(ClientOnline);
        f.Sysmsg(0).Clear();
        f.Sysmsg(1).Clear();
        f.Sysmsg(0).AddItem(QStringLiteral("连接服务器成功！"));
        f.Sysmsg(1).AddItem(QStringLiteral("欢迎进入霁川麻将 ") + QString::fromUtf8(OperatorSite));
        Data.TurnTime = static_cast<std::int16_t>(msg.Value[1] & 15);
        if (Data.AutoPlay)
            Data.TurnTime = 2;
        Data.BannerUrl = DecodeSingleByteText(Data.InFrame.data() + 16, 100);
        if (!Data.BannerUrl.isEmpty() && f.WebBrowser1->Navigate(Data.BannerUrl)) {
            // Out of sight until the page is complete.
            const QSize screen = ScreenSize();
            f.WebBrowser1->Move(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
            f.WebBrowser1->BringToFront();
            f.WebBrowser1->SetVisible(true);
        }
        return;
    }
    PostToLobby(ClientLoginNotice);
    f.Sysmsg(0).Clear();
    f.Sysmsg(1).Clear();
    f.Sysmsg(0).AddItem(result == 2 ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                                    : QStringLiteral("验证错误，请重新登陆游戏！"));
    RestoreLobbyWindow();
    EndProgram();
}

void OnSeatName(const MsgRec&) {}
void OnPlayerStatus(const MsgRec&) {}
void OnChat(const MsgRec&) {}
void OnPlayerInfo(const MsgRec&) {}
void OnPlayerLeft(const MsgRec&) {}
void OnServerNotice(const MsgRec&) {}
void OnPlayerReady(const MsgRec&) {}

} // namespace jc
