/*
 * Gives each test a fresh main window and shared data with fakes plugged in, and takes them down
 * afterwards. The program gets plain pointers to the fixture's clock and lobby, so teardown
 * withdraws them before the fixture dies. The socket goes the other way: the main window owns it
 * and the fixture keeps a raw pointer. The start-up fixture builds on this, then swaps in a window
 * not yet laid out.
 */
#include "support/fakes.h"

#include "connection/startup.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "play/boards.h"
#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "shell/exit_form.h"
#include "platform/form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/tile_pictures.h"

#include <QUrl>

namespace jc::test {

FakeWebPage* FakeWebPage::last = nullptr;

void FakeWebPage::Load(const QUrl& url) { loads << url.toString(); }

void UseFakeWebPages()
{
    SetWebPageFactoryForTest([](QWidget*) -> std::unique_ptr<WebPage> { return std::make_unique<FakeWebPage>(); });
}

namespace {

void unloadPopUps()
{
    UnloadBoards();
    UnloadTalk();
    UnloadPaopai();
    UnloadVosSet();
    UnloadPlayerCard();
    UnloadExitDialog();
}

} // namespace

void TableTest::SetUp()
{
    ResetData();
    unloadPopUps();
    UnloadMainForm();
    SetClock(&clock);
    SetLobbyLink(&lobby);
    SetScreenSizeForTest(QSize(1024, 768));
    SetMessageBoxHandler([this](const QString& text, const QString&) { messageBoxes << text; });
    auto fake = std::make_unique<FakeSocket>();
    // Taken before the move below, which leaves fake null.
    socket = fake.get();
    MainForm().SetSocket(std::move(fake));
    // Every control array complete, as after start-up.
    InitPictureIds();
    LayoutSeatsAndButtons();
    LayoutActionsAndChat();
}

void TableTest::TearDown()
{
    // The handler captures this fixture, so it must not outlive it.
    SetMessageBoxHandler(nullptr);
    SetLobbyLink(nullptr);
    SetClock(nullptr);
    // Pop-ups left loaded would outlive the application at exit.
    unloadPopUps();
    DestroyUnloadedForms();
    UnloadMainForm();
}

void StartupTest::SetUp()
{
    // Set before the base set-up so that OpenAL Soft finds it when it initialises and plays to no
    // device; the 1 overwrites an inherited value.
    setenv("ALSOFT_DRIVERS", "null", 1);
    TableTest::SetUp();
    // Start-up lays the table out itself: begin from a window as it opens.
    UnloadMainForm();
    auto fake = std::make_unique<FakeSocket>();
    // The base set-up's fake belonged to the window just unloaded, so the pointer must move to the
    // new one.
    socket = fake.get();
    MainForm().SetSocket(std::move(fake));
    SetProgramDirForTest(programDir.path());
}

void StartupTest::Load(const QString& line, QSize screen)
{
    // Replaces the 1024x768 of the base set-up before the load handler runs.
    SetScreenSizeForTest(screen);
    SetCommandLineForTest(line);
    MainForm_Form_Load();
}

} // namespace jc::test
