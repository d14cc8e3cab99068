#pragma once
// A pop-up that can be unloaded from inside its own event handler: the form
// leaves at once (the next reference loads a new one), its window goes when
// the event loop next runs.
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

namespace jc {

// The unloaded forms whose windows are still to go, by a number each.
std::map<int, std::function<void()>>& UnloadedForms();
// Destroys them now (tests, before the application goes).
void DestroyUnloadedForms();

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
        static int next = 0;
        const int key = ++next;
        T* leaving = form_.release();
        UnloadedForms()[key] = [leaving] { delete leaving; };
        QTimer::singleShot(0, QCoreApplication::instance(), [key] {
            auto it = UnloadedForms().find(key);
            if (it == UnloadedForms().end())
                return;
            auto destroy = std::move(it->second);
            UnloadedForms().erase(it);
            destroy();
        });
    }

private:
    std::unique_ptr<T> form_;
};

} // namespace jc
