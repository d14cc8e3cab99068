#pragma once
// Facts about the machine and the process: the program's folder, the screen,
// the command line, a second instance.
#include <QSize>
#include <QString>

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

// True when another instance of the program holds the instance lock. The
// first call takes the lock for this process; it dies with the process.
bool AnotherInstanceRunning();

} // namespace jc
