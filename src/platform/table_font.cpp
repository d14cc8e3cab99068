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
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    const QStringList named = {QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体"),
                               QGuiApplication::font().family()};
    for (const QString& name : named) {
        // A name no installed font has resolves to the system's default; that
        // family stays first, so only the Chinese characters change source.
        const QString resolved = QFontInfo(QFont(name)).family();
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, {resolved, families.first()});
    }
    return true;
}

} // namespace jc
