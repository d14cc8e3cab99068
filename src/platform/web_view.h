#pragma once
// The web banner's view. This build shows no web content: it keeps the
// address it was told to load and its place on the table.
#include <QString>

#include "platform/controls.h"

namespace jc {

class WebView : public Control {
public:
    explicit WebView(QWidget* parent);
    // Loads only http and https addresses; others are refused and return false.
    bool Navigate(const QString& url);
    const QString& LocationUrl() const { return url_; }

private:
    QString url_;
};

bool IsWebAddress(const QString& url);

} // namespace jc
