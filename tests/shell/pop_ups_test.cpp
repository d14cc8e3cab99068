// The pop-up windows belong to the main window, which a window manager keeps
// them above, and carry their own frames in their pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "platform/message_box.h"
#include "play/boards.h"
#include "play/paopai_form.h"
#include "shell/exit_form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

class PopUps : public ShellTest {};
INSTANTIATE_TEST_SUITE_P(, PopUps, ::testing::Values(1.0f), ScaleName);

struct PopUp {
    const char* name;
    Form& form;
};

std::vector<PopUp> everyPopUp()
{
    return {{"settlement board", Score()}, {"hand-history board", Hero()}, {"exit dialog", frmExit()},
            {"sound dialog", VosSet()},    {"chat window", Talk()},        {"pao dialog", Paopai()},
            {"player card", Information()}};
}

TEST_P(PopUps, EachIsAFramelessWindowOfTheMainWindow)
{
    for (const PopUp& p : everyPopUp()) {
        SCOPED_TRACE(p.name);
        QWidget* w = p.form.Window();
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->parentWidget(), MainForm().Window());
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // A message box, once the main window is on the screen.
    SetMessageBoxHandler(nullptr);
    const auto boxOwner = [] {
        QPointer<QWidget> owner;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                owner = box->parentWidget();
                box->done(0);
            }
        });
        MsgBox(QStringLiteral("本桌游戏已结束"));
        return owner.data();
    };
    EXPECT_EQ(boxOwner(), nullptr) << "before the main window is shown";
    MainForm().Show();
    EXPECT_EQ(boxOwner(), MainForm().Window());
}

// A pop-up outlives a main window that goes before it, and belongs to the
// next one once it is shown again.
TEST_P(PopUps, OutliveTheMainWindowAndJoinTheNext)
{
    QWidget* board = Score().Window();
    UnloadMainForm();
    EXPECT_EQ(board->parentWidget(), nullptr);
    Score().Show();
    Score().Hide();
    QWidget* next = MainForm().Window();
    Score().Show();
    EXPECT_EQ(board->parentWidget(), next);
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(board->isWindow());
}

} // namespace
} // namespace jc::test
