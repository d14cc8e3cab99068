#pragma once
// The web banner over the banner frame Bird, and the game-information page of
// the operator's web site.
#include <QString>

namespace jc {

// The banner page is complete: it moves from out of sight over the frame.
void MainForm_WebBrowser1_DocumentComplete();
// The banner page failed: it is never shown.
void MainForm_WebBrowser1_NavigateError();
// The game-information page's address.
QString GameInfoAddress();
// Button 7: the page in the user's web browser.
void OpenGameInfoPage();

} // namespace jc
