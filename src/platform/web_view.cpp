/*
 * Shows a web page inside a widget, making the page object only when the first acceptable address
 * arrives. The page comes from the test factory if one is set, otherwise from a library opened at
 * run time, and later addresses reuse it. Load results pass from the page through diagnostics to
 * the view's own handlers.
 */
#include "platform/web_view.h"

#include <QLibrary>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/diagnostics.h"
#include "platform/system.h"

namespace jc {

namespace {

WebPageFactory& testFactory()
{
    static WebPageFactory f;
    return f;
}

using NewPage = WebPage* (*)(QWidget*);

QtMessageHandler previousHandler = nullptr;

// The engine warns, as it loads, that it was not set up before the
// application; the library sets up what it needs itself.
void quietEngineLoad(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

// The engine library beside the executable, opened once.
NewPage engineEntry()
{
    static bool tried = false;
    static NewPage entry = nullptr;
    if (tried)
        return entry;
    // Set before the attempt, so a failure is remembered too and later calls get nullptr without
    // another search.
    tried = true;
    QString path = qEnvironmentVariable("JICHUAN_WEB_ENGINE");
    if (path.isEmpty())
        path = ProgramDir() + QStringLiteral("/libjichuan-web-engine.so");
    // The library stays loaded when this object goes, since QLibrary unloads only on request; the
    // entry kept above remains valid.
    QLibrary lib(path);
    previousHandler = qInstallMessageHandler(quietEngineLoad);
    // Resolving is what loads the library, so the message filter is in place only around this
    // step.
    entry = reinterpret_cast<NewPage>(lib.resolve("jichuan_new_web_page"));
    qInstallMessageHandler(previousHandler);
    if (!entry)
        Diagnose(QStringLiteral("banner"), QStringLiteral("no web engine: ") + lib.errorString());
    return entry;
}

bool engineLoaded = false;

} // namespace

void SetWebPageFactoryForTest(WebPageFactory factory) { testFactory() = std::move(factory); }

bool WebEngineLoaded() { return engineLoaded; }

bool IsWebAddress(const QString& url)
{
    // An address without a scheme is refused, and so is http with an empty host.
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

WebView::WebView(QWidget* parent) : Control(new QWidget(parent))
{
    // The layout must exist before a page is made: the engine's page adds its view to the parent's
    // layout.
    auto* layout = new QVBoxLayout(widget_);
    layout->setContentsMargins(0, 0, 0, 0);
    widget_->show();
}

WebView::~WebView()
{
    // The page's widget goes with the view's widget; the page object first.
    page_.reset();
}

bool WebView::Navigate(const QString& url)
{
    if (!IsWebAddress(url))
        return false;
    if (!page_) {
        if (testFactory()) {
            page_ = testFactory()(widget_);
        } else if (NewPage entry = engineEntry()) {
            engineLoaded = true;
            page_.reset(entry(widget_));
        }
        if (!page_)
            return false;
        // Connected before the first Load, so no result can be missed.
        page_->onLoadFinished = [this](bool ok) {
            Diagnose(QStringLiteral("banner"), ok ? QStringLiteral("loaded") : QStringLiteral("failed"));
            if (ok && onDocumentComplete)
                onDocumentComplete();
            if (!ok && onNavigateError)
                onNavigateError();
        };
    }
    // Reached only with a page at hand; a refused address leaves the former one in place.
    url_ = url;
    page_->Load(QUrl(url, QUrl::StrictMode));
    return true;
}

} // namespace jc
