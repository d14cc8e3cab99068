// Draws the client's table as start-up leaves it and saves it as a PNG: the
// real load handler on a screen of a chosen size, with a stand-in lobby and
// no connection, then (with --walls) the table reset and the walls built.
// Usage: table-snapshot --screen WxH [--walls] OUT.png
#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

#include "connection/startup.h"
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

    static PresentLobby lobby;
    jc::SetLobbyLink(&lobby);
    jc::SetScreenSizeForTest(screen);
    // Proxy kind 3: the client starts without connecting.
    jc::SetCommandLineForTest(QStringLiteral("alice$pw$127.0.0.1$9000$霁川一号桌$3$"));
    jc::MainForm_Form_Load();
    if (walls) {
        jc::ResetTable();
        jc::BuildWallsAtDeal();
    }
    QApplication::processEvents();
    const bool saved = jc::MainForm().Window()->grab().save(out);
    std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(out));
    // The windows go before the application does.
    jc::UnloadMainForm();
    return saved ? 0 : 1;
}
