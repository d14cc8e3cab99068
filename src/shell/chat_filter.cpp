/*
 * Cuts the configured names and then a fixed word list out of a copy of the line.
 */
#include "shell/chat_filter.h"

namespace jc {

std::array<QString, 4> FilteredNames;

QString FilterChatText(const QString& text)
{
    // A longer phrase stands before the shorter one it contains, or its ending would be left over.
    static const char* const words[] = {"法轮功", "他妈的", "她妈的", "它妈的", "婊子养的", "婊子",
                                        "淫",     "色情",   "黄色",   "shit",   "fuck"};
    QString s = text;
    for (const QString& name : FilteredNames)
        if (!name.isEmpty())
            s.remove(name, Qt::CaseSensitive);
    for (const char* w : words)
        s.remove(QString::fromUtf8(w), Qt::CaseSensitive);
    return s;
}

} // namespace jc
