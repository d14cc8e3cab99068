#pragma once
// The client's run-time error: an index out of a table, a value that does not
// convert, a picture that will not load. Handlers that trap errors catch it and
// take the program's error path (restore the lobby window, end).
#include <stdexcept>
#include <string>

namespace jc {

class RuntimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by EndProgram() when a test has replaced the real exit; never caught
// by the client's own error handlers.
struct ProgramEnded {
    int code = 0;
};

// Throws RuntimeError when i is not within [lo, hi].
inline void CheckIndex(long long i, long long lo, long long hi, const char* what)
{
    if (i < lo || i > hi)
        throw RuntimeError(std::string("index out of range: ") + what + " " + std::to_string(i));
}

// Ends the program at once, as the lobby's exit paths expect. Tests install a
// hook that throws ProgramEnded instead.
[[noreturn]] void EndProgram(int code = 0);
using EndHook = void (*)(int code);
void SetEndHook(EndHook hook);

} // namespace jc
