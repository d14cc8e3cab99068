// The web page of the banner on Qt WebEngine. Built as a library of its own
// and loaded only when a banner is to be shown (platform/web_view.cpp).
#include <QCoreApplication>
#include <QLayout>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

#include "platform/web_view.h"

// Qt's own setter of the global share context (exported by Qt Gui).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The engine draws through a GL context shared with the application's. Qt
// makes one at start-up only when asked before the application exists, and
// that costs every table tens of megabytes; so the banner makes it here,
// once, before its first page.
void ensureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

class EnginePage : public jc::WebPage {
public:
    explicit EnginePage(QWidget* parent) : view_(new QWebEngineView(parent))
    {
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        if (QLayout* layout = parent->layout())
            layout->addWidget(view_);
        QObject::connect(view_, &QWebEngineView::loadFinished, [this](bool ok) {
            if (onLoadFinished)
                onLoadFinished(ok);
        });
        view_->show();
    }
    ~EnginePage() override { delete view_.data(); }
    void Load(const QUrl& url) override { view_->load(url); }

private:
    QPointer<QWebEngineView> view_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) jc::WebPage* jichuan_new_web_page(QWidget* parent)
{
    // Chromium's sandbox refuses to start as root; an ordinary user keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine's start-up report is of no use to a player.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    ensureShareContext();
    return new EnginePage(parent);
}
