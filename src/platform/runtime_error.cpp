#include "platform/runtime_error.h"

#include "platform/lobby_link.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace jc {

namespace {
EndHook endHook = nullptr;
}

void SetEndHook(EndHook hook) { endHook = hook; }

void EndProgram(int code)
{
    if (endHook) {
        endHook(code);
        throw ProgramEnded{code};
    }
    std::fflush(nullptr);
    // The last lobby message must not be lost with the exit.
    TheLobbyLink().FinishSending();
    // No destructors: the program ends where it stands, like the lobby expects.
    _exit(code);
}

} // namespace jc
