#pragma once
// The table font as start-up installs it, for the tests that lay text out in
// the windows' fonts: installed for the object's life, then gone again, with
// the substitutions it made.
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "platform/table_font.h"

namespace jc::test {

inline QString TableFontPath() { return QStringLiteral(JICHUAN_BINARY_DIR "/") + QLatin1String(kTableFontFile); }

class TableFontInstalled {
public:
    TableFontInstalled() : defaultFamily_(QGuiApplication::font().family()), installed_(InstallTableFont(TableFontPath()))
    {
    }
    ~TableFontInstalled()
    {
        for (const char* name : kTableFontFamilies)
            QFont::removeSubstitutions(QString::fromUtf8(name));
        QFont::removeSubstitutions(defaultFamily_);
        QFontDatabase::removeAllApplicationFonts();
    }
    TableFontInstalled(const TableFontInstalled&) = delete;
    TableFontInstalled& operator=(const TableFontInstalled&) = delete;
    bool Installed() const { return installed_; }

private:
    QString defaultFamily_;
    bool installed_;
};

} // namespace jc::test
