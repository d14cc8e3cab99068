#pragma once
// A pop-up window of the table: loaded the first time any code refers to it,
// shown modeless and hidden rather than unloaded.
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace jc {

// The system's version as the pop-ups' load handlers ask for it: the
// platform id (2 for Windows NT) and the major version.
struct SystemVersion {
    int platformId = 0;
    int major = 0;
};
SystemVersion GetSystemVersion();
// Replaces what GetSystemVersion reports (tests); nullopt restores it.
void SetSystemVersionForTest(std::optional<SystemVersion> version);

class Form {
public:
    Form(const QString& title, int width, int height);
    virtual ~Form();
    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    QWidget* Window() const { return window_.get(); }

    // The pop-ups' translucency: on Windows NT 5.x the window becomes a
    // layered one with this alpha (0..255); elsewhere it stays opaque.
    void MakeLayered(int alpha);
    // The window's alpha: 255 while it is opaque.
    int Alpha() const { return alpha_; }

private:
    std::unique_ptr<QWidget> window_;
    bool visible_ = false;
    int alpha_ = 255;
};

// Forms unloaded from inside their own event handler, whose windows go when
// the event loop next runs.
void DestroyLater(std::unique_ptr<Form> form);
// Destroys them now (tests, before the application goes).
void DestroyUnloadedForms();

// The window that owns every pop-up (the main window): a window manager keeps
// a window's own pop-ups above it. Pop-ups made while there is none have no
// owner until they are next shown.
void SetPopUpOwner(QWidget* owner);
QWidget* PopUpOwner();
// Raises the owner, then its shown pop-ups over it: without a window manager
// nothing else keeps them above it.
void RaiseWithPopUps(QWidget* owner);
// Takes the owner's pop-ups off it before it goes, so that they outlive it.
void ReleasePopUps(QWidget* owner);

// One lazily created instance per form type.
template <class T>
class LazyForm {
public:
    T& Get()
    {
        if (!form_)
            form_ = std::make_unique<T>();
        return *form_;
    }
    bool Loaded() const { return form_ != nullptr; }
    void Unload() { form_.reset(); }
    // Unloads a form that may be running one of its own handlers: it leaves at
    // once (the next reference loads a new one), hidden, and its window goes
    // later.
    void UnloadLater()
    {
        if (!form_)
            return;
        form_->Hide();
        DestroyLater(std::move(form_));
    }

private:
    std::unique_ptr<T> form_;
};

} // namespace jc
