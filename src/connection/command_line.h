#pragma once
// The lobby's command line: ten fields each ended by "$", or the spectator
// form whose text after the fifth "$" is the watched player's user id.
#include <QString>
#include <optional>

#include "platform/runtime_error.h"

namespace jc {

struct CommandLine {
    bool spectating = false;
    QString account;
    QString password;
    QString serverHost;
    int serverPort = 0;
    bool hasLocation = false;
    QString location;
    int proxyKind = 0;
    QString proxyHost;
    int proxyPort = 0;
    QString proxyUser;
    QString proxyPassword;
    double watchedUserId = 0;
};

// A field the client cannot use. The text names the field and its value,
// or only the field where the value is, or may hold, a piece of a password:
// a password or proxy password, or any field of a line whose count of "$"
// is not its form's full count.
class RefusedField : public RuntimeError {
public:
    explicit RefusedField(const QString& text);
    QString Text() const { return QString::fromStdString(what()); }
};

// Parses the argument text. Returns nothing for an empty line (after
// trimming blanks); throws RefusedField for a field that does not convert,
// or an account or password that the login frame cannot hold.
std::optional<CommandLine> ParseCommandLine(const QString& text);

} // namespace jc
