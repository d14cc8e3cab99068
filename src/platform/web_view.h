#pragma once
// The web banner's view. The web engine lives in a library of its own that is
// loaded with the first address the view is told to show, so a table without
// a banner never maps it.
#include <QString>
#include <functional>
#include <memory>

#include "platform/controls.h"

class QUrl;

namespace jc {

// One web page shown inside a widget; the engine library implements it.
class WebPage {
public:
    virtual ~WebPage() = default;
    virtual void Load(const QUrl& url) = 0;
    // Called once per completed load: true for a page that loaded, false for
    // one that failed.
    std::function<void(bool ok)> onLoadFinished;
};

// Makes the page inside parent; nullptr when no engine can be had.
using WebPageFactory = std::function<std::unique_ptr<WebPage>(QWidget* parent)>;
// Replaces the engine library (tests); an empty factory restores it.
void SetWebPageFactoryForTest(WebPageFactory factory);
// Whether the engine library has been loaded into this process.
bool WebEngineLoaded();

class WebView : public Control {
public:
    explicit WebView(QWidget* parent);
    ~WebView() override;
    // Loads only http and https addresses with a host; others are refused and
    // return false, as does a process that cannot load the web engine.
    bool Navigate(const QString& url);
    const QString& LocationUrl() const { return url_; }
    bool HasPage() const { return page_ != nullptr; }

    // A completed document: the page loaded.
    std::function<void()> onDocumentComplete;
    // The page could not be loaded.
    std::function<void()> onNavigateError;

private:
    QString url_;
    std::unique_ptr<WebPage> page_;
};

bool IsWebAddress(const QString& url);

} // namespace jc

// The engine library's one entry point.
extern "C" jc::WebPage* jichuan_new_web_page(QWidget* parent);
