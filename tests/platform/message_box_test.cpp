// The real message box, read from inside its own event loop and answered by
// its one button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"

namespace jc {
namespace {

struct ShownBox {
    QString title;
    QString text;
    QStringList buttons;
};

QMessageBox* openBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MsgBox") && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

// MsgBox returns only once the box's button is pressed.
ShownBox Show(const QString& text, const QString& title)
{
    ShownBox seen;
    std::function<void()> read = [&] {
        QMessageBox* box = openBox();
        if (!box) {
            QTimer::singleShot(0, read);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        box->buttons().value(0)->click();
    };
    QTimer::singleShot(0, read);
    MsgBox(text, title);
    return seen;
}

TEST(MessageBox, HasOneButtonThatReadsOkInChinese)
{
    const struct {
        QString title;
        QString shown;
    } cases[] = {
        {QStringLiteral("警告"), QStringLiteral("警告")},
        {QString(), QStringLiteral("霁川麻将")},  // the program's own title
    };
    for (const auto& c : cases) {
        const ShownBox box = Show(QStringLiteral("本游戏需从游戏大厅中启动！"), c.title);
        EXPECT_EQ(box.title.toStdString(), c.shown.toStdString());
        EXPECT_EQ(box.text.toStdString(), "本游戏需从游戏大厅中启动！");
        EXPECT_EQ(box.buttons.join(QLatin1Char('|')).toStdString(), "确定");
    }
}

} // namespace
} // namespace jc
