#pragma once
// A line-per-event trace for the tests of the real binary, written only when
// JICHUAN_DIAG names a file. It never carries a password.
#include <QString>

class QDialog;

namespace jc {

void Diagnose(const QString& kind, const QString& detail);
// A line for whoever runs the client: on stderr after the program's name,
// and in the trace under kind, as Printable text. It must never carry a password.
void TellDeveloper(const QString& kind, const QString& text);
// The text with every character that is not printable (controls, line and
// paragraph separators, format characters, unpaired surrogates, unassigned
// and private code points) replaced by "?", one for each code point, so that
// it stays one line on any terminal.
QString Printable(const QString& text);
// JICHUAN_DIAG_AUTOCLOSE=ms: message boxes close themselves after ms, so a
// test of the real binary is not left waiting for a click.
bool DiagnosticsAutoClose();
void DiagnosticsCloseSoon(QDialog* box);

} // namespace jc
