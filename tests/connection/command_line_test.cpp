#include <gtest/gtest.h>

#include "connection/command_line.h"
#include "platform/runtime_error.h"

namespace jc {
namespace {

struct LineCase {
    const char* line;
    bool ok;              // parses without a start-up failure
    bool spectating;
    int port;
    int proxyKind;
    int proxyPort;
    double userId;
};

class CommandLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineCases, ParsesOrFails)
{
    const LineCase& c = GetParam();
    if (!c.ok) {
        EXPECT_THROW(ParseCommandLine(QString::fromUtf8(c.line)), RuntimeError);
        return;
    }
    const auto parsed = ParseCommandLine(QString::fromUtf8(c.line));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->spectating, c.spectating);
    EXPECT_EQ(parsed->serverPort, c.port);
    EXPECT_EQ(parsed->proxyKind, c.proxyKind);
    EXPECT_EQ(parsed->proxyPort, c.proxyPort);
    EXPECT_DOUBLE_EQ(parsed->watchedUserId, c.userId);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    ::testing::Values(
        // Ten fields, direct connection.
        LineCase{"alice$pw$10.0.0.5$9000$杭州$0$$0$$$", true, false, 9000, 0, 0, 0},
        // Cut after field 5 or 6: missing fields keep their start values.
        LineCase{"alice$pw$10.0.0.5$9000$杭州$", true, false, 9000, 0, 0, 0},
        LineCase{"alice$pw$10.0.0.5$9000$杭州$0$", true, false, 9000, 0, 0, 0},
        // Spectator: five fields then the watched user id.
        LineCase{"bob$pw$10.0.0.5$9000$杭州$678", true, true, 9000, 0, 0, 678.0},
        LineCase{"bob$pw$10.0.0.5$9000$杭州$abc", false, true, 0, 0, 0, 0},
        // The user id is a whole number: these convert as numbers but are no id.
        LineCase{"bob$pw$10.0.0.5$9000$杭州$nan", false, true, 0, 0, 0, 0},
        LineCase{"bob$pw$10.0.0.5$9000$杭州$-inf", false, true, 0, 0, 0, 0},
        LineCase{"bob$pw$10.0.0.5$9000$杭州$678.5", false, true, 0, 0, 0, 0},
        LineCase{"bob$pw$10.0.0.5$9000$杭州$ 1002 ", true, true, 9000, 0, 0, 1002.0},
        // Ports 1..65535 are accepted, the upper half included.
        LineCase{"a$p$h$40000$l$", true, false, 40000, 0, 0, 0},
        LineCase{"a$p$h$65535$l$5$proxy$65000$u$pw$", true, false, 65535, 5, 65000, 0},
        LineCase{"a$p$h$65536$l$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$0$l$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$-1$l$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$$l$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$9x$l$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$12.5$l$", false, false, 0, 0, 0, 0},
        // A proxy in use needs a port; a direct line may carry 0 there.
        LineCase{"a$p$h$9000$l$5$proxy$0$$$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$9000$l$5$proxy$70000$$$", false, false, 0, 0, 0, 0},
        // Proxy kind: 0 direct or 5 SOCKS5, nothing else.
        LineCase{"a$p$h$9000$l$3$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$9000$l$7$proxy$1080$$$", false, false, 0, 0, 0, 0},
        LineCase{"a$p$h$9000$l$40000$", false, false, 0, 0, 0, 0},
        // Leading and trailing blanks are trimmed.
        LineCase{"   alice$pw$h$9000$l$  ", true, false, 9000, 0, 0, 0}));

TEST(CommandLine, BlankLineIsEmpty)
{
    EXPECT_FALSE(ParseCommandLine(QString()).has_value());
    EXPECT_FALSE(ParseCommandLine(QStringLiteral("    ")).has_value());
}

TEST(CommandLine, FieldsLandInTheirPlaces)
{
    const auto c = ParseCommandLine(QStringLiteral("alice$secret$game.host$9000$大厅一$5$px$1080$usr$ppw$extra$"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->account, QStringLiteral("alice"));
    EXPECT_EQ(c->password, QStringLiteral("secret"));
    EXPECT_EQ(c->serverHost, QStringLiteral("game.host"));
    EXPECT_EQ(c->location, QStringLiteral("大厅一"));
    EXPECT_EQ(c->proxyHost, QStringLiteral("px"));
    EXPECT_EQ(c->proxyUser, QStringLiteral("usr"));
    EXPECT_EQ(c->proxyPassword, QStringLiteral("ppw"));
}

struct RefusalCase {
    const char* line;
    const char* text;  // what the refusal says
};

class CommandLineRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(CommandLineRefusals, NameTheFieldAndTheValue)
{
    const RefusalCase& c = GetParam();
    try {
        ParseCommandLine(QString::fromUtf8(c.line));
        ADD_FAILURE() << "accepted";
    } catch (const RefusedField& e) {
        EXPECT_EQ(e.Text(), QString::fromUtf8(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineRefusals,
    ::testing::Values(
        RefusalCase{"alice$pw$h$70000$l$0$$0$$$", R"(port "70000" refused: not a whole number 1..65535)"},
        RefusalCase{"alice$pw$h$$l$0$$0$$$", R"(port "" refused: not a whole number 1..65535)"},
        // A control character would break the line in two.
        RefusalCase{"alice$pw$h$90\n00$l$0$$0$$$", R"(port "90?00" refused: not a whole number 1..65535)"},
        RefusalCase{"小明$pw$h$9000$l$0$$0$$$", R"(account "小明" refused: a character does not fit one byte)"},
        // Separators, C1 controls (U+009B is a CSI) and format characters
        // are replaced one for one; a printable character beyond the BMP stays.
        RefusalCase{"小\u0085明\u2028\u2029\u009B2J\u202E\u200B\U0001F600$pw$h$9000$l$0$$0$$$",
                    "account \"小?明???2J??\U0001F600\" refused: a character does not fit one byte"},
        RefusalCase{"bob$pw$h$9000$l$abc", R"(user id "abc" refused: not a whole number)"},
        RefusalCase{"a$p$h$9000$l$3$$0$$$", R"(proxy kind "3" refused: neither 0 (direct) nor 5 (SOCKS5))"},
        RefusalCase{"a$p$h$9000$l$x$$0$$$", R"(proxy kind "x" refused: not a whole number -32768..32767)"},
        RefusalCase{"a$p$h$9000$l$5$px$70000$$$", R"(proxy port "70000" refused: not a whole number 0..65535)"},
        RefusalCase{"a$p$h$9000$l$5$px$0$$$", R"(proxy port "0" refused: a SOCKS5 proxy needs a port 1..65535)"}));

// The password, the proxy password and text that may hold them are never
// shown: the refusal names the field alone.
TEST(CommandLine, ARefusalNeverShowsAPassword)
{
    const QString secret = QStringLiteral("s3cretZ");
    const struct {
        QString line;
        const char* field;
    } cases[] = {
        {QStringLiteral("alice$") + secret + QStringLiteral("密$h$9000$l$"), "password refused"},
        {QStringLiteral("alice$") + secret + QString(240, QLatin1Char('x')) + QStringLiteral("$h$9000$l$"),
         "password refused"},
        {QStringLiteral("a$p$h$9000$l$5$px$1080$u$") + secret + QString(250, QLatin1Char('x')) + QStringLiteral("$"),
         "proxy password refused"},
        // A proxied line that lost its last "$" reads as a spectator's whose
        // user id runs on to the proxy password.
        {QStringLiteral("a$p$h$9000$l$5$px$1080$u$") + secret, "user id refused"},
    };
    for (const auto& c : cases) {
        try {
            ParseCommandLine(c.line);
            ADD_FAILURE() << c.field << ": accepted";
        } catch (const RefusedField& e) {
            EXPECT_TRUE(e.Text().startsWith(QLatin1String(c.field))) << e.Text().toStdString();
            EXPECT_FALSE(e.Text().contains(secret)) << e.Text().toStdString();
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(secret));
        }
    }
}

// A "$" in the password shifts its later pieces into the fields after it;
// a line whose count of "$" is not its form's full count (ten, or five
// before a spectator's user id) names the field and the reason only.
TEST(CommandLine, ALineWithAnotherCountOfDollarsShowsNoValue)
{
    const char* const pieces[] = {"pA", "sS", "wO", "rd9", "wORd9", "pP"};
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        // One, two and three "$" in the password: a piece reaches the port.
        {"alice$pA$sS$127.0.0.1$24101$桌$0$$0$$$", "port refused (value withheld): not a whole number 1..65535"},
        {"alice$pA$sS$wORd9$127.0.0.1$24101$桌$0$$0$$$", "port refused (value withheld): not a whole number 1..65535"},
        {"alice$pA$sS$wO$rd9$127.0.0.1$24101$桌$0$$0$$$", "port refused (value withheld): not a whole number 1..65535"},
        // Further along: the proxy kind, the proxy port.
        {"alice$pA$x$9000$lo$wORd9$127.0.0.1$24101$桌$0$$0$$$",
         "proxy kind refused (value withheld): not a whole number -32768..32767"},
        {"alice$pA$x$9000$lo$0$ph$wORd9$127.0.0.1$24101$桌$0$$0$$$",
         "proxy port refused (value withheld): not a whole number 0..65535"},
        // The spectator form: the port, and the user id.
        {"bob$pA$sS$wORd9$127.0.0.1$24101$桌$678", "port refused (value withheld): not a whole number 1..65535"},
        {"bob$pA$x$9000$lo$wORd9$127.0.0.1$24101$桌$678", "user id refused (value withheld): not a whole number"},
        // A short line has fewer "$" than the full count, yet may hold a piece.
        {"alice$pA$sS$wORd9$127.0.0.1$24101$", "port refused (value withheld): not a whole number 1..65535"},
        // So a short line without a "$" in its password shows no value either.
        {"alice$pw$h$70000$l$", "port refused (value withheld): not a whole number 1..65535"},
        // A "$" in the proxy password, and a value derived from a field.
        {"a$p$h$9000$l$5$px$0$u$pP$wORd9$",
         "proxy port refused (value withheld): a SOCKS5 proxy needs a port 1..65535"},
        // No value at all, even one that lies before the password.
        {"小明$pA$sS$127.0.0.1$24101$桌$0$$0$$$", "account refused (value withheld): a character does not fit one byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ParseCommandLine(QString::fromUtf8(c.line));
            ADD_FAILURE() << "accepted";
        } catch (const RefusedField& e) {
            EXPECT_EQ(e.Text().toStdString(), c.text);
            for (const char* piece : pieces)
                EXPECT_FALSE(e.Text().contains(QLatin1String(piece))) << piece;
        }
    }
}

// The parse refuses exactly what the login frame cannot hold.
TEST(CommandLine, AccountAndPasswordFitTheLoginFrame)
{
    const QString account256(256, QLatin1Char('a')), password240(240, QLatin1Char('p'));
    EXPECT_NO_THROW(ParseCommandLine(account256 + QLatin1Char('$') + password240 + QStringLiteral("$h$9$l$")));
    EXPECT_THROW(ParseCommandLine(account256 + QStringLiteral("a$p$h$9$l$")), RefusedField);
    EXPECT_THROW(ParseCommandLine(QStringLiteral("a$") + password240 + QStringLiteral("p$h$9$l$")), RefusedField);
    // GBK has no character for it: no byte at all, not one.
    EXPECT_THROW(ParseCommandLine(QStringLiteral("a\U0001F600$p$h$9$l$")), RefusedField);
}

TEST(CommandLine, LongProxyCredentialsFail)
{
    const QString longName(256, QLatin1Char('u'));
    EXPECT_THROW(ParseCommandLine(QStringLiteral("a$p$h$9$l$5$px$1080$") + longName + QStringLiteral("$pw$")),
                 RuntimeError);
    EXPECT_NO_THROW(ParseCommandLine(QStringLiteral("a$p$h$9$l$5$px$1080$") + QString(255, QLatin1Char('u')) +
                                     QStringLiteral("$pw$")));
}

} // namespace
} // namespace jc
