// Draws the client's table as start-up leaves it and saves it as a PNG: the
// real load handler on a screen of a chosen size, with a stand-in lobby and a
// loopback server that accepts the connection and stays silent, then (with
// --walls) the table reset and the walls built. Exits 0 only once the picture
// is written; a start-up that ends or shows a message box fails with its reason.
// Usage: table-snapshot --screen WxH [--walls] OUT.png
#include <QApplication>
#include <QPixmap>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <cstdio>

#include "connection/startup.h"
#include "platform/message_box.h"
#include "platform/runtime_error.h"
#include "platform/lobby_link.h"
#include "platform/system.h"
#include "shell/main_form.h"
#include "table/ceremonies.h"
#include "table/reset.h"

namespace {

// A lobby that is always there and takes every message.
class PresentLobby : public jc::LobbyLink {
public:
    jc::WindowId FindLobbyWindow() override { return 1; }
    void SendSysCommand(jc::WindowId, int) override {}
    void PostMessage(jc::WindowId, int, long, long) override {}
    void AttachMainWindow(QWidget*) override {}
    jc::WindowId MainWindowId() const override { return 2; }
};

// With a hook in place EndProgram() throws ProgramEnded instead of leaving
// without a word, so that an ended start-up is reported.
void OnEnd(int) {}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    QSize screen(1024, 768);
    bool walls = false;
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screen") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() == 2)
                screen = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (args[i] == QLatin1String("--walls")) {
            walls = true;
        } else {
            out = args[i];
        }
    }
    if (out.isEmpty() || screen.isEmpty()) {
        std::fprintf(stderr, "usage: table-snapshot --screen WxH [--walls] OUT.png\n");
        return 2;
    }

    // The client connects directly; a server that never answers leaves the
    // table as start-up drew it (the login wait is far longer than this run).
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "table-snapshot: cannot listen on loopback: %s\n", qPrintable(silent.errorString()));
        return 1;
    }

    static PresentLobby lobby;
    jc::SetLobbyLink(&lobby);
    jc::SetScreenSizeForTest(screen);
    jc::SetEndHook(OnEnd);
    QString message;
    jc::SetMessageBoxHandler([&message](const QString& text, const QString&) { message = text; });
    jc::SetCommandLineForTest(QStringLiteral("alice$pw$127.0.0.1$%1$霁川一号桌$0$").arg(silent.serverPort()));
    try {
        jc::MainForm_Form_Load();
    } catch (const jc::ProgramEnded& end) {
        std::fprintf(stderr, "table-snapshot: the client ended at start-up (code %d)%s%s; %s not written\n",
                     end.code, message.isEmpty() ? "" : ": ", qPrintable(message), qPrintable(out));
        return 1;
    }
    if (!message.isEmpty()) {
        std::fprintf(stderr, "table-snapshot: start-up showed \"%s\"; %s not written\n", qPrintable(message),
                     qPrintable(out));
        return 1;
    }
    if (walls) {
        jc::ResetTable();
        jc::BuildWallsAtDeal();
    }
    QApplication::processEvents();
    const bool saved = jc::MainForm().Window()->grab().save(out);
    if (saved)
        std::printf("saved %s\n", qPrintable(out));
    else
        std::fprintf(stderr, "table-snapshot: could not save %s\n", qPrintable(out));
    // The windows go before the application does.
    jc::UnloadMainForm();
    return saved ? 0 : 1;
}
