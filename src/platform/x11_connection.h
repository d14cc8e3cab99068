#pragma once
// Qt's own connection to the X server, shared by the lobby link and the
// painting before a pause.
#include <QString>

struct xcb_connection_t;

namespace jc {

// Null when the application is not on xcb (offscreen tests).
xcb_connection_t* QtXcbConnection();

// Why Qt will find no X display or screen to open, before the application
// is made (Qt aborts then); empty when it opens or another platform is
// chosen. A server that leaves the connection unanswered for 5 s is given up:
// giveUp gets the reason, on another thread, and must end the program.
QString MissingDisplay(int argc, char** argv, void (*giveUp)(const QString& why));

// Returns once the X server has carried out every request sent before.
void XRoundTrip(xcb_connection_t* c);

} // namespace jc
