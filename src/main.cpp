// The table client: the lobby starts it with a command line; it connects to
// the game server, logs in and plays the hands the server directs.
#include <QApplication>
#include <cstdlib>

#include "connection/startup.h"
#include "platform/diagnostics.h"
#include "platform/x11_connection.h"
#include "shell/main_form.h"

namespace {

// Qt aborts where it finds no display: say so in a line and fail plainly. No
// destructors run: the display check may still be waiting on the server.
[[noreturn]] void noDisplay(const QString& why)
{
    jc::TellDeveloper(QStringLiteral("no display"), why);
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    if (const QString missing = jc::MissingDisplay(argc, argv, noDisplay); !missing.isEmpty())
        noDisplay(missing);
    QApplication app(argc, argv);
    // No display name: Qt would add it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("jichuan-mahjong"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Its line edits wait for the table font, which start-up installs once the
    // window is mapped.
    jc::MainFormWithoutLineEdits().onUnload = jc::MainForm_Form_Unload;
    jc::MainForm_Form_Load();
    return app.exec();
}
