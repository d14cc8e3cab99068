// The table client: the lobby starts it with a command line; it connects to
// the game server, logs in and plays the hands the server directs.
#include <QApplication>

#include "connection/startup.h"
#include "shell/main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("jichuan-mahjong"));
    QApplication::setApplicationDisplayName(QStringLiteral("霁川麻将"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Its line edits wait for the table font, which start-up installs once the
    // window is mapped.
    jc::MainFormWithoutLineEdits().onUnload = jc::MainForm_Form_Unload;
    jc::MainForm_Form_Load();
    return app.exec();
}
