#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/diagnostics.h"

namespace jc {

namespace {
MessageBoxHandler handler;
}

void SetMessageBoxHandler(MessageBoxHandler h) { handler = std::move(h); }

void MsgBox(const QString& text, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("霁川麻将") : title;
    Diagnose(QStringLiteral("msgbox"), shownTitle + QLatin1Char('\t') + text);
    if (handler) {
        handler(text, shownTitle);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, shownTitle, text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (DiagnosticsAutoClose())
        DiagnosticsCloseSoon(&box);
    box.exec();
}

} // namespace jc
