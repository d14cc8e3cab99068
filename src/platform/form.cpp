/*
 * Ties pop-up windows to one owner and puts off destroying forms that may still be running a
 * handler. A Form takes the current owner when built and, if hidden, again in Show;
 * RaiseWithPopUps and ReleasePopUps find the pop-ups among the owner's Qt children. Unloaded forms
 * wait in a shared map for a zero timer or DestroyUnloadedForms.
 */
#include "platform/form.h"

#include <QCoreApplication>
#include <QOperatingSystemVersion>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

namespace jc {

namespace {

std::optional<SystemVersion> versionForTest;
// Becomes null by itself when the owner is destroyed.
QPointer<QWidget> popUpOwner;

// The windows the owner's pop-ups are, in the order they are to be raised:
// the topmost ones and the modal boxes over the others.
std::vector<QWidget*> ownedWindows(QWidget* owner)
{
    std::vector<QWidget*> windows;
    for (QObject* child : owner->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow())
            windows.push_back(w);
    const auto rank = [](const QWidget* w) {
        if (w->isModal())
            return 2;
        return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0;
    };
    // Stable, so windows of equal rank keep their order among the children.
    std::stable_sort(windows.begin(), windows.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return windows;
}

} // namespace

SystemVersion GetSystemVersion()
{
    if (versionForTest)
        return *versionForTest;
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() != QOperatingSystemVersion::Windows)
        return {};
    return {2, os.majorVersion()};
}

void SetSystemVersionForTest(std::optional<SystemVersion> version) { versionForTest = version; }

Form::Form(const QString& title, int width, int height)
    : window_(std::make_unique<QWidget>(PopUpOwner(), Qt::Tool))
{
    window_->setWindowTitle(title);
    window_->resize(width, height);
}

Form::~Form() = default;

void Form::Show()
{
    visible_ = true;
    QWidget* owner = PopUpOwner();
    // setParent hides a window, so one on the screen is left alone. Passing the flags keeps it a
    // window rather than a child drawn inside the owner.
    if (owner && !window_->isVisible() && window_->parentWidget() != owner)
        window_->setParent(owner, window_->windowFlags());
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
    // An alpha of 300 is stored as 255 and gives opacity 1.0.
    alpha_ = std::clamp(alpha, 0, 255);
    window_->setWindowOpacity(alpha_ / 255.0);
}

void SetPopUpOwner(QWidget* owner) { popUpOwner = owner; }

QWidget* PopUpOwner() { return popUpOwner; }

void RaiseWithPopUps(QWidget* owner)
{
    if (!owner)
        return;
    owner->raise();
    for (QWidget* w : ownedWindows(owner))
        if (w->isVisible() && !w->isMinimized())
            w->raise();
}

void ReleasePopUps(QWidget* owner)
{
    if (!owner)
        return;
    // Qt deletes children with their parent, which would leave a Form's unique_ptr holding a
    // deleted window.
    for (QWidget* w : ownedWindows(owner))
        w->setParent(nullptr, w->windowFlags());
}

namespace {

std::map<int, std::unique_ptr<Form>>& unloadedForms()
{
    static std::map<int, std::unique_ptr<Form>> forms;
    return forms;
}

} // namespace

void DestroyLater(std::unique_ptr<Form> form)
{
    static int next = 0;
    const int key = ++next;
    unloadedForms()[key] = std::move(form);
    QTimer::singleShot(0, QCoreApplication::instance(), [key] {
        auto it = unloadedForms().find(key);
        if (it == unloadedForms().end())
            return;
        // Moved out first, so that the form's destructor runs after the erase and not in the
        // middle of it.
        std::unique_ptr<Form> leaving = std::move(it->second);
        unloadedForms().erase(it);
    });
}

void DestroyUnloadedForms()
{
    // The forms die when this function returns, with the shared map already empty; timers still
    // pending find no key and do nothing.
    auto forms = std::move(unloadedForms());
    unloadedForms().clear();
}

} // namespace jc
