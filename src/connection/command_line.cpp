#include "connection/command_line.h"

#include "connection/frames.h"
#include "platform/diagnostics.h"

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

QString tooLong(qsizetype size, int most)
{
    return QStringLiteral("%1 characters, at most %2").arg(size).arg(most);
}

// A password, or text that may hold one: the refusal names the field only.
[[noreturn]] void refuseWithheld(const char* field, const QString& why)
{
    throw RefusedField(QString::fromLatin1(field) + QStringLiteral(" refused (value withheld): ") + why);
}

// The refusals of one line. A "$" inside the password (or the proxy's
// credentials) shifts its later pieces into the fields after it, and only the
// count of "$" can tell: a value is shown only on a line with its form's full
// count, ten for a direct or proxied line, five before a spectator's user id.
class Refusals {
public:
    Refusals(const QString& line, bool spectating)
        : showValues_(line.count(QLatin1Char('$')) == (spectating ? 5 : 10))
    {
    }

    [[noreturn]] void refuse(const char* field, const QString& value, const QString& why) const
    {
        if (!showValues_)
            refuseWithheld(field, why);
        throw RefusedField(QString::fromLatin1(field) + QStringLiteral(" \"") + Printable(value) +
                           QStringLiteral("\" refused: ") + why);
    }

    long long whole(const QString& field, long long lo, long long hi, const char* name) const
    {
        const QString v = trimBlanks(field);
        bool ok = false;
        const long long n = v.toLongLong(&ok, 10);
        if (!ok || n < lo || n > hi)
            refuse(name, field, QStringLiteral("not a whole number %1..%2").arg(lo).arg(hi));
        return n;
    }

    // The account and the password go into the login frame one byte a character.
    void checkLoginText(const char* field, const QString& v, int most, bool secret) const
    {
        if (v.size() > most)
            refuseWithheld(field, tooLong(v.size(), most));
        if (IsSingleByteText(v))
            return;
        const QString why = QStringLiteral("a character does not fit one byte");
        if (secret)
            refuseWithheld(field, why);
        refuse(field, v, why);
    }

private:
    const bool showValues_;
};

} // namespace

RefusedField::RefusedField(const QString& text) : RuntimeError(text.toStdString()) {}

std::optional<CommandLine> ParseCommandLine(const QString& text)
{
    QString s = trimBlanks(text);
    if (s.isEmpty())
        return std::nullopt;

    CommandLine c;
    c.spectating = !s.endsWith(QLatin1Char('$'));
    const Refusals r(s, c.spectating);
    for (int field = 1; field <= 10; ++field) {
        const qsizetype j = s.indexOf(QLatin1Char('$'));
        if (j < 0)
            continue;  // a field is taken only when a "$" ends it
        const QString v = s.left(j);
        const QString rest = s.mid(j + 1);
        switch (field) {
        case 1:
            r.checkLoginText("account", v, MaxLoginAccount, false);
            c.account = v;
            break;
        case 2:
            r.checkLoginText("password", v, MaxLoginPassword, true);
            c.password = v;
            break;
        case 3: c.serverHost = v; break;
        case 4: c.serverPort = static_cast<int>(r.whole(v, 1, 65535, "port")); break;
        case 5:
            c.hasLocation = true;
            c.location = v;
            if (c.spectating) {
                bool ok = false;
                const QString id = trimBlanks(rest);
                c.watchedUserId = id.toDouble(&ok);
                // "nan", "inf" and fractions convert, but no user has such an id.
                if (!ok || !std::isfinite(c.watchedUserId) || std::trunc(c.watchedUserId) != c.watchedUserId)
                    r.refuse("user id", id, QStringLiteral("not a whole number"));
            }
            break;
        case 6:
            c.proxyKind = static_cast<int>(r.whole(v, -32768, 32767, "proxy kind"));
            // Only a direct connection (0) and SOCKS5 (5) exist.
            if (c.proxyKind != 0 && c.proxyKind != 5)
                r.refuse("proxy kind", v, QStringLiteral("neither 0 (direct) nor 5 (SOCKS5)"));
            break;
        case 7: c.proxyHost = v; break;
        case 8:
            // A direct line may carry 0 here; a proxy in use needs a real port.
            c.proxyPort = static_cast<int>(r.whole(v, 0, 65535, "proxy port"));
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
        r.refuse("proxy port", QString::number(c.proxyPort), QStringLiteral("a SOCKS5 proxy needs a port 1..65535"));
    return c;
}

} // namespace jc
