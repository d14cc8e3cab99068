#pragma once
// Qt's own connection to the X server, shared by the lobby link and the
// painting before a pause.
struct xcb_connection_t;

namespace jc {

// Null when the application is not on xcb (offscreen tests).
xcb_connection_t* QtXcbConnection();

// Returns once the X server has carried out every request sent before.
void XRoundTrip(xcb_connection_t* c);

} // namespace jc
