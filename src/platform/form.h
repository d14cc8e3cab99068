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

private:
    std::unique_ptr<T> form_;
};

} // namespace jc
