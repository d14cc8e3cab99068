/*
 * Records one-line messages in a trace file and on stderr, and lets dialogs dismiss themselves
 * after a delay taken from the environment. TellDeveloper cleans its text with Printable and hands
 * the result to Diagnose, which appends to one QFile shared by the whole process.
 */
#include "platform/diagnostics.h"

#include <QDialog>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace jc {

namespace {

QFile* traceFile()
{
    // Runs once, at the first Diagnose: a failed open is not tried again.
    static QFile* file = [] {
        const QByteArray path = qgetenv("JICHUAN_DIAG");
        if (path.isEmpty())
            return static_cast<QFile*>(nullptr);
        auto* f = new QFile(QString::fromLocal8Bit(path));
        if (!f->open(QIODevice::Append | QIODevice::WriteOnly)) {
            delete f;
            return static_cast<QFile*>(nullptr);
        }
        return f;
    }();
    return file;
}

} // namespace

void Diagnose(const QString& kind, const QString& detail)
{
    QFile* f = traceFile();
    if (!f)
        return;
    QString line = kind + QLatin1Char('\t') + detail;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    f->write(line.toUtf8() + '\n');
    // EndProgram leaves through _exit, which runs no destructors, so a line still in QFile's
    // buffer would be lost.
    f->flush();
}

void TellDeveloper(const QString& kind, const QString& text)
{
    const QString shown = Printable(text);
    const QByteArray line = "jichuan-mahjong: " + shown.toUtf8() + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    Diagnose(kind, shown);
}

QString Printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        // A lone surrogate is of the category Other_Surrogate, so it fails here too.
        const QChar::Category c = QChar::category(u);
        if (QChar::isPrint(u) && c != QChar::Separator_Line && c != QChar::Separator_Paragraph)
            out.append(QStringView(text).mid(i, units));
        else
            out.append(QLatin1Char('?'));
        // The loop adds the other one: a pair at i = 3 moves i to 4 here, and the next round
        // starts at 5.
        i += units - 1;
    }
    return out;
}

bool DiagnosticsAutoClose() { return !qgetenv("JICHUAN_DIAG_AUTOCLOSE").isEmpty(); }

void DiagnosticsCloseSoon(QDialog* box)
{
    // A value that is not a number gives 0, so the box is accepted as soon as its event loop runs.
    const int ms = qEnvironmentVariableIntValue("JICHUAN_DIAG_AUTOCLOSE");
    QTimer::singleShot(ms, box, &QDialog::accept);
}

} // namespace jc
