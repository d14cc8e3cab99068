#pragma once
// The lobby's command line: ten fields each ended by "$", or the spectator
// form whose text after the fifth "$" is the watched player's user id.
#include <QString>
#include <optional>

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

// Parses the argument text. Returns nothing for an empty line (after
// trimming blanks); throws RuntimeError for a field that does not convert.
std::optional<CommandLine> ParseCommandLine(const QString& text);

// A port field: a whole number 1..65535.
int ParsePort(const QString& field);
// A whole number in the 16-bit signed range, as the proxy kind is.
int ParseSmallInt(const QString& field);

} // namespace jc
