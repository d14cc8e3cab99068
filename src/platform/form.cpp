/*
 * Wraps a top-level tool window that is shown and hidden, with translucency decided by the
 * reported system version.
 */
#include "platform/form.h"

#include <QOperatingSystemVersion>
#include <algorithm>

namespace jc {

namespace {

std::optional<SystemVersion> versionForTest;

} // namespace

SystemVersion GetSystemVersion()
{
    if (versionForTest)
        return *versionForTest;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // The zeros returned here fail the platform test in MakeLayered, so the window stays opaque.
    if (os.type() != QOperatingSystemVersion::Windows)
        return {};
    return {2, os.majorVersion()};
}

void SetSystemVersionForTest(std::optional<SystemVersion> version) { versionForTest = version; }

Form::Form(const QString& title, int width, int height) : window_(std::make_unique<QWidget>())
{
    window_->setWindowTitle(title);
    window_->resize(width, height);
    window_->setWindowFlag(Qt::Tool);
}

Form::~Form() = default;

void Form::Show()
{
    visible_ = true;
    window_->show();
}

void Form::Hide()
{
    visible_ = false;
    window_->hide();
}

void Form::MakeLayered(int alpha)
{
    const SystemVersion v = GetSystemVersion();
    if (v.platformId != 2 || v.major != 5)
        return;
    // An alpha of 300 is stored as 255; 128 gives an opacity of about 0.5.
    alpha_ = std::clamp(alpha, 0, 255);
    window_->setWindowOpacity(alpha_ / 255.0);
}

} // namespace jc
