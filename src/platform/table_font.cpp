#include "platform/table_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace jc {

bool InstallTableFont(const QString& file)
{
    if (!QFile::exists(file))
        return false;
    // What each name resolves to without the cut: that family stays first, so
    // the Latin text and the metrics do not change, only where the Chinese
    // characters come from.
    const QStringList named = {QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体"),
                               QGuiApplication::font().family()};
    QStringList resolved;
    for (const QString& name : named)
        resolved << QFontInfo(QFont(name)).family();

    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    for (qsizetype i = 0; i < named.size(); ++i) {
        QFont::removeSubstitutions(named[i]);
        QFont::insertSubstitutions(named[i], {resolved[i], families.first()});
    }
    return true;
}

} // namespace jc
