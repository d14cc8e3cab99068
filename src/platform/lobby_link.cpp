#include "platform/lobby_link.h"

namespace jc {

namespace {
LobbyLink* installed = nullptr;
}

LobbyLink& TheLobbyLink()
{
    if (installed)
        return *installed;
    // Never destroyed: its event filter must outlive the application object.
    static LobbyLink* const x11 = NewX11LobbyLink();
    return *x11;
}

void SetLobbyLink(LobbyLink* link) { installed = link; }

} // namespace jc
