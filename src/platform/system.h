#pragma once
// Facts about the machine and the process: the program's folder, the screen,
// the command line, a second instance.
#include <QSize>
#include <QString>
#include <functional>

namespace jc {

// The folder of the executable, without a trailing separator.
QString ProgramDir();
void SetProgramDirForTest(const QString& dir);

// The screen size in pixels.
QSize ScreenSize();
void SetScreenSizeForTest(QSize size);

// The argument text of the command line: everything after the program's own
// path, the arguments joined by blanks.
QString CommandLineText();
void SetCommandLineForTest(const QString& text);

// Opens an address in the user's web browser, in sight; nothing is waited for.
void OpenInBrowser(const QString& url);
// Tests see the address instead of a browser (an empty function restores it).
void SetBrowserOpenerForTest(std::function<void(const QString&)> opener);

// True when another instance of the program holds the instance lock. The
// first call takes the lock for this process; it dies with the process.
bool AnotherInstanceRunning();

} // namespace jc
