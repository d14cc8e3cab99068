#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/diagnostics.h"
#include "platform/form.h"

namespace jc {

namespace {
MessageBoxHandler handler;
std::function<QRect()> boxArea;

// Centred once its size is final, before it is mapped.
class CentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override
    {
        QMessageBox::showEvent(e);
        const QRect area = boxArea ? boxArea() : QRect();
        if (!area.isEmpty())
            move(area.center() - rect().center());
    }
};
}

void SetMessageBoxHandler(MessageBoxHandler h) { handler = std::move(h); }
void SetMessageBoxArea(std::function<QRect()> area) { boxArea = std::move(area); }

void MsgBox(const QString& text, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? QStringLiteral("霁川麻将") : title;
    Diagnose(QStringLiteral("msgbox"), shownTitle + QLatin1Char('\t') + text);
    if (handler) {
        handler(text, shownTitle);
        return;
    }
    // Owned by the main window once it is on the screen, so that it stays above it.
    QWidget* owner = PopUpOwner();
    if (owner && !owner->isVisible())
        owner = nullptr;
    CentredBox box(QMessageBox::NoIcon, shownTitle, text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("MsgBox"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (DiagnosticsAutoClose())
        DiagnosticsCloseSoon(&box);
    box.exec();
}

} // namespace jc
