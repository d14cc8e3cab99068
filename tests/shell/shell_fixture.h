#pragma once
// The table fixture with the window shell connected, on both layouts, the
// main window at the screen size of its layout.
#include <QCoreApplication>
#include <QKeyEvent>

#include "shell/shell_events.h"
#include "table/table_fixture.h"

namespace jc::test {

class ShellTest : public BothScales {
protected:
    void SetUp() override
    {
        BothScales::SetUp();
        MainForm().Window()->resize(Small() ? QSize(800, 600) : QSize(1024, 768));
        ConnectShell();
        SetBrowserOpenerForTest([this](const QString& url) { opened << url; });
    }
    void TearDown() override
    {
        SetBrowserOpenerForTest(nullptr);
        BothScales::TearDown();
    }
    // A key pressed with the focus on widget (the window itself for null).
    static void Press(QWidget* widget, int qtKey)
    {
        QWidget* window = MainForm().Window();
        if (widget && widget != window)
            widget->setFocus();
        else if (QWidget* focus = window->focusWidget())
            focus->clearFocus();
        QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(widget ? widget : window, &down);
    }
    QStringList opened;
};

} // namespace jc::test
