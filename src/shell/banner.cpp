#include "shell/banner.h"

#include "connection/dispatcher.h"
#include "platform/diagnostics.h"
#include "platform/system.h"
#include "shell/main_form.h"
#include "table/data.h"

namespace jc {

void MainForm_WebBrowser1_DocumentComplete()
{
    if (Data.BannerFailed)
        return;
    MainFormWindow& f = MainForm();
    WebView& web = *f.WebBrowser1;
    web.Move(f.Bird->Left() + 2, f.Bird->Top() + 2);
    web.BringToFront();
    web.SetVisible(true);
    Diagnose(QStringLiteral("banner"), QStringLiteral("shown %1 %2 %3 %4")
                                           .arg(web.Widget()->x())
                                           .arg(web.Widget()->y())
                                           .arg(web.Widget()->width())
                                           .arg(web.Widget()->height()));
}

void MainForm_WebBrowser1_NavigateError()
{
    // Out of sight it stays; the logo in the frame remains.
    Data.BannerFailed = true;
    MainForm().WebBrowser1->SetVisible(false);
}

QString GameInfoAddress() { return QString::fromUtf8(OperatorSite) + QStringLiteral("/gameinfo/jichuan/index.php"); }

// The browser is shown to the user: a hidden window would show nothing.
void OpenGameInfoPage() { OpenInBrowser(GameInfoAddress()); }

} // namespace jc
