#pragma once
// A pop-up that can be unloaded from inside its own event handler: the form
// leaves at once (the next reference loads a new one), its window goes when
// the event loop next runs.
#include <QCoreApplication>
#include <QTimer>
#include <memory>

namespace jc {

template <class T>
class FormHolder {
public:
    T& Get()
    {
        if (!form_)
            form_ = std::make_unique<T>();
        return *form_;
    }
    bool Loaded() const { return form_ != nullptr; }
    void Unload()
    {
        if (!form_)
            return;
        form_->Hide();
        T* leaving = form_.release();
        QTimer::singleShot(0, QCoreApplication::instance(), [leaving] { delete leaving; });
    }

private:
    std::unique_ptr<T> form_;
};

} // namespace jc
