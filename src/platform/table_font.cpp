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
    // What the default family resolves to without the cut stays first, so its
    // Latin text and metrics do not change, only where its Chinese comes from.
    const QString defaultFamily = QGuiApplication::font().family();
    const QString defaultResolved = QFontInfo(QFont(defaultFamily)).family();

    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    const QString cut = families.first();
    for (const char* name : kTableFontFamilies) {
        const QString family = QString::fromUtf8(name);
        QFont::removeSubstitutions(family);
        QFont::insertSubstitutions(family, {cut, QLatin1String(kTableFontSource)});
    }
    QFont::removeSubstitutions(defaultFamily);
    QFont::insertSubstitutions(defaultFamily, {defaultResolved, cut});
    return true;
}

} // namespace jc
