/*
 * Cuts the argument text into fields from the front, one "$" at a time, and stores each by its
 * position. The form is decided first from the last character, because the loop shortens the text
 * as it goes. Numbers pass through parseWhole, which throws instead of returning a default, so a
 * caller gets a complete result, nothing for a blank line, or an exception.
 */
#include "connection/command_line.h"

#include "platform/runtime_error.h"

#include <cmath>

namespace jc {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && isBlank(s.at(a)))
        ++a;
    while (b > a && isBlank(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

long long parseWhole(const QString& field, long long lo, long long hi, const char* what)
{
    const QString v = trimBlanks(field);
    bool ok = false;
    // An empty field fails here as well. The range is checked in 64 bits before callers narrow to
    // int, so port 70000 is refused rather than cut down.
    const long long n = v.toLongLong(&ok, 10);
    if (!ok || n < lo || n > hi)
        throw RuntimeError(std::string("bad ") + what + " field");
    return n;
}

} // namespace

int ParsePort(const QString& field) { return static_cast<int>(parseWhole(field, 1, 65535, "port")); }

int ParseSmallInt(const QString& field)
{
    return static_cast<int>(parseWhole(field, -32768, 32767, "number"));
}

std::optional<CommandLine> ParseCommandLine(const QString& text)
{
    QString s = trimBlanks(text);
    if (s.isEmpty())
        return std::nullopt;

    CommandLine c;
    // A line ending in "loc$" is a player's; one ending in "loc$123" is a spectator's.
    c.spectating = !s.endsWith(QLatin1Char('$'));
    for (int field = 1; field <= 10; ++field) {
        const qsizetype j = s.indexOf(QLatin1Char('$'));
        // Once no "$" is left the remaining rounds change nothing, and the missing fields keep
        // their defaults.
        if (j < 0)
            continue;  // a field is taken only when a "$" ends it
        const QString v = s.left(j);
        const QString rest = s.mid(j + 1);
        switch (field) {
        case 1: c.account = v; break;
        case 2: c.password = v; break;
        case 3: c.serverHost = v; break;
        case 4: c.serverPort = ParsePort(v); break;
        case 5:
            c.hasLocation = true;
            c.location = v;
            if (c.spectating) {
                bool ok = false;
                // The id is everything after the fifth "$". A further "$" in it fails the
                // conversion, so the spectator form cannot carry proxy fields.
                c.watchedUserId = trimBlanks(rest).toDouble(&ok);
                // "nan", "inf" and fractions convert, but no user has such an id.
                if (!ok || !std::isfinite(c.watchedUserId) || std::trunc(c.watchedUserId) != c.watchedUserId)
                    throw RuntimeError("spectator user id is not a whole number");
            }
            break;
        case 6:
            // Only a direct connection (0) and SOCKS5 (5) exist.
            c.proxyKind = ParseSmallInt(v);
            if (c.proxyKind != 0 && c.proxyKind != 5)
                throw RuntimeError("unknown proxy kind");
            break;
        case 7: c.proxyHost = v; break;
        case 8:
            // A direct line may carry 0 here; a proxy in use needs a real port.
            c.proxyPort = static_cast<int>(parseWhole(v, 0, 65535, "proxy port"));
            break;
        case 9:
            // SOCKS5 sends the length of the name and of the password in one byte each, hence 255.
            if (v.size() > 255)
                throw RuntimeError("proxy user name too long");
            c.proxyUser = v;
            break;
        case 10:
            if (v.size() > 255)
                throw RuntimeError("proxy password too long");
            c.proxyPassword = v;
            break;
        }
        s = rest;
    }
    // Checked after the loop so that a proxy line that stops before the port field is caught too.
    if (c.proxyKind == 5 && c.proxyPort == 0)
        throw RuntimeError("proxy port missing");
    return c;
}

} // namespace jc
