#include "support/fakes.h"

#include "platform/message_box.h"
#include "platform/system.h"
#include "play/boards.h"
#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

namespace jc::test {

void TableTest::SetUp()
{
    ResetData();
    UnloadBoards();
    UnloadTalk();
    UnloadPaopai();
    UnloadMainForm();
    SetClock(&clock);
    SetLobbyLink(&lobby);
    SetScreenSizeForTest(QSize(1024, 768));
    SetMessageBoxHandler([this](const QString& text, const QString&) { messageBoxes << text; });
    auto fake = std::make_unique<FakeSocket>();
    socket = fake.get();
    MainForm().SetSocket(std::move(fake));
    // Every control array complete, as after start-up.
    InitPictureIds();
    LayoutSeatsAndButtons();
    LayoutActionsAndChat();
}

void TableTest::TearDown()
{
    SetMessageBoxHandler(nullptr);
    SetLobbyLink(nullptr);
    SetClock(nullptr);
    // Pop-ups left loaded would outlive the application at exit.
    UnloadBoards();
    UnloadTalk();
    UnloadPaopai();
    UnloadMainForm();
}

} // namespace jc::test
