#include "platform/web_view.h"

#include <QUrl>

namespace jc {

bool IsWebAddress(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !u.host().isEmpty();
}

WebView::WebView(QWidget* parent) : Control(new QWidget(parent)) { widget_->show(); }

bool WebView::Navigate(const QString& url)
{
    if (!IsWebAddress(url))
        return false;
    url_ = url;
    return true;
}

} // namespace jc
