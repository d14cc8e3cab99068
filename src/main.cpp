// The table client: the lobby starts it with a command line; it connects to
// the game server, logs in and plays the hands the server directs.
#include <QApplication>

#include "connection/startup.h"
#include "platform/system.h"
#include "platform/table_font.h"
#include "shell/main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    jc::InstallTableFont(jc::ProgramDir() + QLatin1Char('/') + QLatin1String(jc::kTableFontFile));
    QApplication::setApplicationName(QStringLiteral("jichuan-mahjong"));
    QApplication::setApplicationDisplayName(QStringLiteral("霁川麻将"));
    QApplication::setQuitOnLastWindowClosed(false);
    jc::MainForm().onUnload = jc::MainForm_Form_Unload;
    jc::MainForm_Form_Load();
    return app.exec();
}
