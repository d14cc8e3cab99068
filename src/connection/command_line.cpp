#include "connection/command_line.h"

#include "connection/frames.h"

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

// The value as it is shown in the refusal: quoted, on one line.
QString quoted(QString value)
{
    for (QChar& c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return QLatin1Char('"') + value + QLatin1Char('"');
}

[[noreturn]] void refuse(const char* field, const QString& value, const char* why)
{
    throw RefusedField(QString::fromLatin1(field) + QLatin1Char(' ') + quoted(value) +
                       QStringLiteral(" refused: ") + QString::fromLatin1(why));
}

// A password, or text that may hold one: the refusal names the field only.
[[noreturn]] void refuseWithheld(const char* field, const QString& why)
{
    throw RefusedField(QString::fromLatin1(field) + QStringLiteral(" refused (value withheld): ") + why);
}

long long parseWhole(const QString& field, long long lo, long long hi, const char* name)
{
    const QString v = trimBlanks(field);
    bool ok = false;
    const long long n = v.toLongLong(&ok, 10);
    if (!ok || n < lo || n > hi) {
        const std::string why = "not a whole number " + std::to_string(lo) + ".." + std::to_string(hi);
        refuse(name, field, why.c_str());
    }
    return n;
}

QString tooLong(qsizetype size, int most)
{
    return QStringLiteral("%1 characters, at most %2").arg(size).arg(most);
}

// The account and the password go into the login frame one byte a character.
void checkLoginText(const char* field, const QString& v, int most, bool secret)
{
    if (v.size() > most)
        refuseWithheld(field, tooLong(v.size(), most));
    if (IsSingleByteText(v))
        return;
    if (secret)
        refuseWithheld(field, QStringLiteral("a character does not fit one byte"));
    refuse(field, v, "a character does not fit one byte");
}

} // namespace

RefusedField::RefusedField(const QString& text) : RuntimeError(text.toStdString()) {}

int ParsePort(const QString& field) { return static_cast<int>(parseWhole(field, 1, 65535, "port")); }

std::optional<CommandLine> ParseCommandLine(const QString& text)
{
    QString s = trimBlanks(text);
    if (s.isEmpty())
        return std::nullopt;

    CommandLine c;
    c.spectating = !s.endsWith(QLatin1Char('$'));
    for (int field = 1; field <= 10; ++field) {
        const qsizetype j = s.indexOf(QLatin1Char('$'));
        if (j < 0)
            continue;  // a field is taken only when a "$" ends it
        const QString v = s.left(j);
        const QString rest = s.mid(j + 1);
        switch (field) {
        case 1:
            checkLoginText("account", v, MaxLoginAccount, false);
            c.account = v;
            break;
        case 2:
            checkLoginText("password", v, MaxLoginPassword, true);
            c.password = v;
            break;
        case 3: c.serverHost = v; break;
        case 4: c.serverPort = ParsePort(v); break;
        case 5:
            c.hasLocation = true;
            c.location = v;
            if (c.spectating) {
                bool ok = false;
                const QString id = trimBlanks(rest);
                c.watchedUserId = id.toDouble(&ok);
                // "nan", "inf" and fractions convert, but no user has such an id.
                if (!ok || !std::isfinite(c.watchedUserId) || std::trunc(c.watchedUserId) != c.watchedUserId) {
                    // With a "$" in it, the text runs on into the proxy fields
                    // of a line that lost its last "$": the proxy password may be there.
                    if (id.contains(QLatin1Char('$')))
                        refuseWithheld("user id", QStringLiteral("not a whole number, and it holds further fields"));
                    refuse("user id", id, "not a whole number");
                }
            }
            break;
        case 6:
            c.proxyKind = static_cast<int>(parseWhole(v, -32768, 32767, "proxy kind"));
            // Only a direct connection (0) and SOCKS5 (5) exist.
            if (c.proxyKind != 0 && c.proxyKind != 5)
                refuse("proxy kind", v, "neither 0 (direct) nor 5 (SOCKS5)");
            break;
        case 7: c.proxyHost = v; break;
        case 8:
            // A direct line may carry 0 here; a proxy in use needs a real port.
            c.proxyPort = static_cast<int>(parseWhole(v, 0, 65535, "proxy port"));
            break;
        case 9:
            if (v.size() > 255)
                refuseWithheld("proxy user", tooLong(v.size(), 255));
            c.proxyUser = v;
            break;
        case 10:
            if (v.size() > 255)
                refuseWithheld("proxy password", tooLong(v.size(), 255));
            c.proxyPassword = v;
            break;
        }
        s = rest;
    }
    if (c.proxyKind == 5 && c.proxyPort == 0)
        refuse("proxy port", QString::number(c.proxyPort), "a SOCKS5 proxy needs a port 1..65535");
    return c;
}

} // namespace jc
