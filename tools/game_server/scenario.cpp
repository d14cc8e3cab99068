/*
 * Turns scenario text into the flat list of steps that a runner carries out. The text is cut into
 * lines and the lines into tokens; the first token picks the branch of command() that checks the
 * rest and usually appends a step. The default timeout, the piece size of a split and the bytes of
 * an open join are held in the parser until later lines need them. An include runs a second Parser
 * on the other file and appends its steps in place. The first error ends the parse with a
 * ScenarioError that carries the line.
 */
#include "scenario.h"

#include "frame_report.h"
#include "text_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace jc::peer {

ScenarioError::ScenarioError(int line, const QString& message)
    : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(message).toStdString()), line_(line)
{
}

namespace {

// Splits a line at blanks outside double quotes; a `#` outside quotes ends it.
QStringList tokenize(const QString& line, int lineNo)
{
    // Quotes and backslashes stay in the token for the code that reads it later: send 18
    // text@16="a b" # hi gives the three tokens send, 18 and text@16="a b".
    QStringList tokens;
    QString current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text.
            current += c;
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                current += line.at(++i);
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            continue;
        }
        if (c == QLatin1Char('#'))
            break;
        if (c.isSpace()) {
            if (!current.isEmpty())
                tokens << current;
            current.clear();
            continue;
        }
        // A quote may open in the middle of a token, and closing it does not end the token, so
        // text@16="x"latin1 stays in one piece.
        if (c == QLatin1Char('"'))
            inQuotes = true;
        current += c;
    }
    if (inQuotes)
        throw ScenarioError(lineNo, QStringLiteral("text has no closing quote"));
    if (!current.isEmpty())
        tokens << current;
    return tokens;
}

// Included files nest at most this deep (a file that includes itself stops).
constexpr int MaxIncludeDepth = 8;

// Parses one file. Each include gets a fresh instance with its own line counter, pending split and
// open join, so neither of those can reach across a file boundary. Run() moves the result out, so
// an instance serves for one run.
class Parser {
public:
    Parser(QString baseDir, int depth) : baseDir_(std::move(baseDir)), depth_(depth) {}

    Scenario Run(const QString& text)
    {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            line_ = static_cast<int>(i) + 1;
            // Trimming also drops the carriage return of a text with CRLF line ends, which would
            // otherwise hide a backslash at the end of the line.
            QString source = lines.at(i).trimmed();
            // A command goes on over lines that end in a backslash.
            while (source.endsWith(QLatin1Char('\\')) && !source.startsWith(QLatin1Char('#')) &&
                   i + 1 < lines.size()) {
                source.chop(1);
                source = source.trimmed() + QLatin1Char(' ') + lines.at(++i).trimmed();
            }
            // Tokens come from the text before simplified(), so runs of blanks inside quotes
            // count; only the copy shown in messages has them squeezed.
            const QStringList tokens = tokenize(source, line_);
            if (!tokens.isEmpty())
                command(source.simplified(), tokens);
        }
        // These two checks name the line where the unfinished command began, because line_ has by
        // now moved on to the end of the text.
        if (join_)
            throw ScenarioError(join_->line, QStringLiteral("join { is not closed"));
        if (split_)
            throw ScenarioError(split_->line, QStringLiteral("split is not followed by send, raw or join"));
        return std::move(scenario_);
    }

private:
    // A split that waits for its write. The line serves the error raised when something else
    // follows, or nothing does.
    struct PendingSplit {
        int line;
        int chunk;
        int gapMs;
    };
    // The bytes gathered since join {. Its line becomes the line of the write step made at the
    // closing brace.
    struct OpenJoin {
        int line;
        QByteArray bytes;
    };

    // Being noreturn, it lets callers read a checked optional right after the check, and lets a
    // function with a result end in fail() without a return.
    [[noreturn]] void fail(const QString& message) const { throw ScenarioError(line_, message); }

    // The whole word has to be a decimal number that fits an int: 250 passes, while 250ms and 0x10
    // fail, as does a number below min.
    int number(const QString& text, const QString& what, int min) const
    {
        bool ok = false;
        const int n = text.toInt(&ok, 10);
        if (!ok || n < min)
            fail(QStringLiteral("%1 '%2' is not a whole number of at least %3").arg(what, text).arg(min));
        return n;
    }

    int code(const QString& word) const
    {
        const std::optional<int> c = ParseCode(word);
        if (!c)
            fail(QStringLiteral("'%1' is neither a message name nor a code 0..65535").arg(word));
        return *c;
    }

    // Removes "name=V" from the tokens and returns V as a number.
    std::optional<int> takeOption(QStringList& tokens, const QString& name) const
    {
        // Options are taken out before the other words are read by position, so they may stand
        // anywhere after the command. Only the first match is removed; a second one is left for
        // the caller to deal with.
        const QString prefix = name + QLatin1Char('=');
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (tokens.at(i).startsWith(prefix)) {
                const int n = number(tokens.at(i).mid(prefix.size()), name, 0);
                tokens.removeAt(i);
                return n;
            }
        }
        return std::nullopt;
    }

    // An explicit timeout=0 is accepted, unlike 0 in the timeout command. The runner starts no
    // timer for it, so that step waits without a limit.
    int timeoutOption(QStringList& tokens) const
    {
        return takeOption(tokens, QStringLiteral("timeout")).value_or(defaultTimeoutMs_);
    }

    void noMoreTokens(const QStringList& tokens, const QString& command) const
    {
        if (!tokens.isEmpty())
            fail(QStringLiteral("%1: unexpected '%2'").arg(command, tokens.first()));
    }

    // Keeps the order of the words. ParseField reports a bad field by std::invalid_argument, which
    // knows no line, so it is turned into a ScenarioError here.
    std::vector<FramePatch> fields(const QStringList& tokens) const
    {
        std::vector<FramePatch> out;
        for (const QString& t : tokens) {
            try {
                out.push_back(ParseField(t));
            } catch (const std::invalid_argument& e) {
                fail(QString::fromStdString(e.what()));
            }
        }
        return out;
    }

    // Takes a copy of the words because the code is removed from the front. The result is one
    // whole frame, so two sends inside a join make 2 * 272 = 544 bytes.
    QByteArray sendBytes(QStringList args) const
    {
        if (args.isEmpty())
            fail(QStringLiteral("send needs a message code"));
        const int c = code(args.takeFirst());
        const jc::MsgFrame frame = BuildFrame(c, fields(args));
        return QByteArray(reinterpret_cast<const char*>(frame.data()), jc::FrameSize);
    }

    // The words are joined with nothing between them, which makes 00 00 00 12 and 00000012 the
    // same input.
    QByteArray rawBytes(const QStringList& args) const
    {
        const std::optional<QByteArray> bytes = ParseHex(args.join(QString()));
        if (!bytes || bytes->isEmpty())
            fail(QStringLiteral("raw needs hex bytes, two digits each"));
        return *bytes;
    }

    void addStep(const QString& source, StepAction action) { addStep(line_, source, std::move(action)); }

    // The line is an argument because a join is added when its closing brace is read, yet carries
    // the line where it was opened.
    void addStep(int line, const QString& source, StepAction action)
    {
        scenario_.steps.push_back(Step{line, source, std::move(action)});
    }

    // A write takes the piece size of a split just before it.
    void addWrite(int line, const QString& source, QByteArray bytes)
    {
        // Without a split the chunk stays 0, which means one piece. A split is cleared once used,
        // so the write after that goes out whole again.
        WriteStep w{std::move(bytes), 0, 0};
        if (split_) {
            w.chunk = split_->chunk;
            w.gapMs = split_->gapMs;
            split_.reset();
        }
        addStep(line, source, w);
    }

    // An open join is handled first and returns, so its lines reach neither the step branches nor
    // the split check. A split before join { therefore stays pending until the closing brace turns
    // the gathered bytes into one write.
    void command(const QString& source, QStringList args)
    {
        const QString name = args.takeFirst();
        if (join_) {
            if (name == QLatin1String("}")) {
                noMoreTokens(args, name);
                OpenJoin join = std::move(*join_);
                join_.reset();
                if (join.bytes.isEmpty())
                    throw ScenarioError(join.line, QStringLiteral("join { } is empty"));
                addWrite(join.line, QStringLiteral("join"), std::move(join.bytes));
            } else if (name == QLatin1String("send")) {
                join_->bytes += sendBytes(args);
            } else if (name == QLatin1String("raw")) {
                join_->bytes += rawBytes(args);
            } else {
                fail(QStringLiteral("only send and raw may stand inside join { }"));
            }
            return;
        }

        // A split is not a write itself, so two splits in a row fail here.
        const bool isWrite = name == QLatin1String("send") || name == QLatin1String("raw") ||
                             name == QLatin1String("join");
        if (split_ && !isWrite)
            fail(QStringLiteral("split (line %1) must be followed by send, raw or join").arg(split_->line));

        if (name == QLatin1String("send")) {
            addWrite(line_, source, sendBytes(args));
        } else if (name == QLatin1String("raw")) {
            addWrite(line_, source, rawBytes(args));
        } else if (name == QLatin1String("join")) {
            // The brace has to be a token of its own and the last on the line: join{ is an unknown
            // command, and join { send 18 fails here.
            if (args != QStringList{QStringLiteral("{")})
                fail(QStringLiteral("write join { and put its sends on the lines below"));
            join_ = OpenJoin{line_, {}};
        } else if (name == QLatin1String("split")) {
            // The gap is removed first, so the size is the one word left, whichever of the two was
            // written first.
            const int gap = takeOption(args, QStringLiteral("gap")).value_or(0);
            if (args.size() != 1)
                fail(QStringLiteral("split needs a piece size"));
            split_ = PendingSplit{line_, number(args.first(), QStringLiteral("piece size"), 1), gap};
        } else if (name == QLatin1String("accept")) {
            const int t = timeoutOption(args);
            noMoreTokens(args, name);
            addStep(source, AcceptStep{t});
        } else if (name == QLatin1String("expect")) {
            // Has to come before fields(), which would hand a timeout= word to ParseField.
            const int t = timeoutOption(args);
            if (args.isEmpty())
                fail(QStringLiteral("expect needs a message code"));
            const int c = code(args.takeFirst());
            addStep(source, ExpectStep{{c}, fields(args), t});
        } else if (name == QLatin1String("expect-any-of")) {
            const int t = timeoutOption(args);
            if (args.isEmpty())
                fail(QStringLiteral("expect-any-of needs message codes"));
            // The words left are read as codes, so this form takes no field checks.
            ExpectStep e{{}, {}, t};
            for (const QString& a : args)
                e.codes.push_back(code(a));
            addStep(source, e);
        } else if (name == QLatin1String("expect-bytes")) {
            const int t = timeoutOption(args);
            const std::optional<QByteArray> bytes = ParseHex(args.join(QString()));
            if (!bytes || bytes->isEmpty())
                fail(QStringLiteral("expect-bytes needs hex bytes, two digits each"));
            addStep(source, ExpectBytesStep{*bytes, t});
        } else if (name == QLatin1String("expect-login")) {
            // The password never reaches a message or a trace.
            QString shown = source;
            // The pattern steps over backslash pairs, so a password that contains an escaped quote
            // is masked up to its real closing quote. Only the text for display changes; args
            // still holds the password for the check.
            shown.replace(QRegularExpression(QStringLiteral("password=\"(\\\\.|[^\"\\\\])*\"")),
                          QStringLiteral("password=**"));
            addStep(shown, loginExpectation(args));
        } else if (name == QLatin1String("ignore") || name == QLatin1String("unignore") ||
                   name == QLatin1String("skip")) {
            if (args.size() != 1)
                fail(QStringLiteral("%1 needs one message code").arg(name));
            const FilterStep::Mode mode = name == QLatin1String("ignore")     ? FilterStep::Mode::Ignore
                                          : name == QLatin1String("unignore") ? FilterStep::Mode::Unignore
                                                                              : FilterStep::Mode::SkipOnce;
            addStep(source, FilterStep{mode, code(args.first())});
        } else if (name == QLatin1String("pause")) {
            if (args.size() != 1)
                fail(QStringLiteral("pause needs milliseconds"));
            addStep(source, PauseStep{number(args.first(), QStringLiteral("pause"), 0)});
        } else if (name == QLatin1String("timeout")) {
            if (args.size() != 1)
                fail(QStringLiteral("timeout needs milliseconds"));
            // Adds no step. The value is copied into the steps parsed after this line, and earlier
            // ones keep theirs.
            defaultTimeoutMs_ = number(args.first(), QStringLiteral("timeout"), 1);
        } else if (name == QLatin1String("close")) {
            const int t = timeoutOption(args);
            noMoreTokens(args, name);
            addStep(source, CloseStep{t});
        } else if (name == QLatin1String("wait-close")) {
            const int t = timeoutOption(args);
            noMoreTokens(args, name);
            addStep(source, WaitCloseStep{t});
        } else if (name == QLatin1String("hold")) {
            noMoreTokens(args, name);
            addStep(source, HoldStep{});
        } else if (name == QLatin1String("echo")) {
            addStep(source, EchoStep{fields(args)});
        } else if (name == QLatin1String("include")) {
            if (args.size() != 1)
                fail(QStringLiteral("include needs one file name"));
            include(args.first());
        } else if (name == QLatin1String("}")) {
            fail(QStringLiteral("} without join {"));
        } else {
            fail(QStringLiteral("unknown command '%1'").arg(name));
        }
    }

    // The client's login frame: a header that is zero but for the code, the
    // account from byte 16 and, when given, the password from byte 32.
    ExpectStep loginExpectation(QStringList args) const
    {
        // The timeout is taken out here because the loop below accepts nothing but account= and
        // password=.
        ExpectStep e{{jc::MsgLogin}, {}, timeoutOption(args)};
        FramePatch header;
        header.offset = 0;
        // Sixteen bytes cover offsets 0 to 15, right up to where the account begins, so the check
        // leaves no gap between header and account.
        header.bytes = QByteArray(16, '\0');
        header.bytes[3] = static_cast<char>(jc::MsgLogin);
        header.label = QStringLiteral("header");
        e.checks.push_back(header);
        bool hasAccount = false;
        for (const QString& a : args) {
            if (a.startsWith(QLatin1String("account="))) {
                // Dropping the 8 characters of account= keeps the quotes: account="bob" becomes
                // the field text@16="bob"latin1.
                e.checks.push_back(textField(a.mid(8), 16, QStringLiteral("account"), false));
                hasAccount = true;
            } else if (a.startsWith(QLatin1String("password="))) {
                e.checks.push_back(textField(a.mid(9), LoginPasswordOffset, QStringLiteral("password"), true));
            } else {
                fail(QStringLiteral("expect-login: unexpected '%1'").arg(a));
            }
        }
        if (!hasAccount)
            fail(QStringLiteral("expect-login needs account=\"NAME\""));
        return e;
    }

    // A single-byte login text. A secret one never appears in an error.
    FramePatch textField(const QString& value, int offset, const QString& label, bool secret) const
    {
        try {
            // The value is filled in last, so a percent sign in it is not taken for a placeholder.
            FramePatch p = ParseField(QStringLiteral("text@%1=%2latin1").arg(offset).arg(value));
            p.label = label;
            return p;
        } catch (const std::invalid_argument& e) {
            if (secret)
                fail(QStringLiteral("expect-login: the password must be a quoted single-byte text"));
            fail(QStringLiteral("expect-login: ") + QString::fromStdString(e.what()));
        }
    }

    // The steps of another scenario file, in place; its name is relative to
    // the folder of the including file.
    void include(QString name)
    {
        // Quotes are needed for a name with blanks or a #. They are cut off here without resolving
        // any backslashes.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        // The first file has depth 0 and each include adds 1, so a file at depth 8 can include no
        // other.
        if (depth_ >= MaxIncludeDepth)
            fail(QStringLiteral("include %1: nested too deep").arg(name));
        // An absolute name is used as it stands; filePath() puts the folder only before a relative
        // one.
        const QString path = QDir(baseDir_).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("include %1: %2").arg(name, file.errorString()));
        try {
            Parser inner(QFileInfo(path).absolutePath(), depth_ + 1);
            // The default timeout goes in but does not come back: a timeout command in the
            // included file holds only to the end of that file.
            inner.defaultTimeoutMs_ = defaultTimeoutMs_;
            Scenario included = inner.Run(QString::fromUtf8(file.readAll()));
            for (Step& step : included.steps) {
                step.source = name + QLatin1Char(':') + QString::number(step.line) + QLatin1Char(' ') + step.source;
                step.line = line_;
                scenario_.steps.push_back(std::move(step));
            }
        } catch (const ScenarioError& e) {
            fail(QStringLiteral("in %1: %2").arg(name, QString::fromStdString(e.what())));
        }
    }

    QString baseDir_;
    int depth_ = 0;
    Scenario scenario_;
    // Line where the command being parsed starts, counted from 1 within this file.
    int line_ = 0;
    int defaultTimeoutMs_ = DefaultTimeoutMs;
    // Has a value from a split until the write that uses it, also while a join in between is open.
    std::optional<PendingSplit> split_;
    // Has a value while a join is open, which changes how command() reads the next line.
    std::optional<OpenJoin> join_;
};

} // namespace

Scenario ParseScenario(const QString& text, const QString& baseDir) { return Parser(baseDir, 0).Run(text); }

Scenario LoadScenario(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ScenarioError(0, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // The base for includes is the folder of the file itself, not the working directory.
    return ParseScenario(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
}

} // namespace jc::peer
