#pragma once
// A pop-up window of the table: loaded the first time any code refers to it,
// shown modeless and hidden rather than unloaded.
#include <QString>
#include <QWidget>
#include <memory>

namespace jc {

class Form {
public:
    Form(const QString& title, int width, int height);
    virtual ~Form();
    void Show();
    void Hide();
    bool Visible() const { return visible_; }
    QWidget* Window() const { return window_.get(); }

private:
    std::unique_ptr<QWidget> window_;
    bool visible_ = false;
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
