#include "platform/diagnostics.h"

#include <QDialog>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace jc {

namespace {

QFile* traceFile()
{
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
    f->flush();
}

void TellDeveloper(const QString& kind, const QString& text)
{
    QString line = QStringLiteral("jichuan-mahjong: ") + text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs((line.toUtf8() + '\n').constData(), stderr);
    std::fflush(stderr);
    Diagnose(kind, text);
}

bool DiagnosticsAutoClose() { return !qgetenv("JICHUAN_DIAG_AUTOCLOSE").isEmpty(); }

void DiagnosticsCloseSoon(QDialog* box)
{
    const int ms = qEnvironmentVariableIntValue("JICHUAN_DIAG_AUTOCLOSE");
    QTimer::singleShot(ms, box, &QDialog::accept);
}

} // namespace jc
