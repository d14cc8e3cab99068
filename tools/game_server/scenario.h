#pragma once
// A scenario: what the scripted game server sends, what it expects from the
// client and when. One command a line; a line ending in `\` goes on in the
// next; `#` starts a comment outside quotes.
//
//   accept [timeout=MS]            wait for the client to connect
//   send CODE [FIELD...]           one 272-byte server frame: all zero, bytes
//                                  2, 3 = CODE, then the fields in order
//   raw HEX [HEX...]               bytes as they stand ("00 00 00 12" or "00000012")
//   split N [gap=MS]               the next send, raw or join is written in
//                                  pieces of N bytes, each flushed to the
//                                  socket (and MS apart) before the next
//   join {                         the sends and raws up to the closing "}"
//     send ... / raw ...           (each on its own line) go out in one write
//   }
//   expect CODE [FIELD...] [timeout=MS]
//                                  the next frame from the client has CODE and
//                                  every field; fails at once when it differs
//   expect-any-of CODE CODE... [timeout=MS]
//                                  the next frame has one of the codes
//   expect-bytes HEX [HEX...] [timeout=MS]
//                                  the next bytes from the client are these
//                                  (a proxy handshake: every expect-bytes of
//                                  a connection comes before its frames)
//   expect-login account="NAME" [password="PW"] [timeout=MS]
//                                  the login frame: header zero but byte 3 =
//                                  18, the account from byte 16, the password
//                                  from byte 32 (never shown in a report)
//   ignore CODE / unignore CODE    from here on, frames of CODE are recorded
//                                  but let past by every expect
//   skip CODE                      the same, for the next expect only
//   pause MS                       wait MS milliseconds
//   timeout MS                     the default timeout of the waits below it
//                                  (10000 at the start)
//   close [timeout=MS]             close the connection and wait till it is down
//   wait-close [timeout=MS]        wait for the client to close the connection
//   hold                           keep the connection until the client closes
//                                  it or the server is stopped; never fails
//   echo [FIELD...]                send back the frame the last expect matched,
//                                  with the fields written over it (a discard
//                                  broadcast to the table as the client made it)
//   include FILE                   the commands of another scenario file, its
//                                  name relative to this file's folder
//
// CODE is a catalogue name (MsgLogin) or a number (18, 0x12). FIELD is one
// of (frame_fields.h): b5=N seat=N b7=N v0=N..v3=N, u8@OFF=N u16@OFF=N
// be16@OFF=N u32@OFF=N u64@OFF=N, bytes@OFF=HEX, zeros@OFF=LEN,
// text@OFF="..."[gbk|paired|latin1] (GBK by default; paired = GBK in which
// every character takes two bytes), text@OFF:WIDTH="..." for a text that
// must fit a field of WIDTH bytes. In an expect a text also needs a 0 byte
// after it unless it fills its field.
#include "frame_fields.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <variant>
#include <vector>

namespace jc::peer {

constexpr int DefaultTimeoutMs = 10000;

struct AcceptStep {
    int timeoutMs = DefaultTimeoutMs;
};

// Bytes for the socket; chunk 0 writes them in one piece.
struct WriteStep {
    QByteArray bytes;
    int chunk = 0;
    int gapMs = 0;
};

struct ExpectStep {
    std::vector<int> codes;            // any of these
    std::vector<FramePatch> checks;
    int timeoutMs = DefaultTimeoutMs;
};

struct ExpectBytesStep {
    QByteArray bytes;
    int timeoutMs = DefaultTimeoutMs;
};

struct FilterStep {
    enum class Mode { Ignore, Unignore, SkipOnce } mode = Mode::Ignore;
    int code = 0;
};

struct PauseStep {
    int ms = 0;
};

struct CloseStep {
    int timeoutMs = DefaultTimeoutMs;
};

struct WaitCloseStep {
    int timeoutMs = DefaultTimeoutMs;
};

struct HoldStep {};

struct EchoStep {
    std::vector<FramePatch> patches;
};

using StepAction = std::variant<AcceptStep, WriteStep, ExpectStep, ExpectBytesStep, FilterStep,
                                PauseStep, CloseStep, WaitCloseStep, HoldStep, EchoStep>;

struct Step {
    int line = 0;     // 1-based line of the command in the scenario text
    QString source;   // the command as written, for messages
    StepAction action;
};

struct Scenario {
    std::vector<Step> steps;
};

// A scenario that does not parse; what() starts with "line N: ".
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(int line, const QString& message);
    int line() const { return line_; }

private:
    int line_;
};

// Parses scenario text (UTF-8 source); included files are looked for in
// baseDir. Throws ScenarioError.
Scenario ParseScenario(const QString& text, const QString& baseDir = QStringLiteral("."));
// Reads and parses a file. Throws ScenarioError (line 0 when unreadable).
Scenario LoadScenario(const QString& path);

} // namespace jc::peer
