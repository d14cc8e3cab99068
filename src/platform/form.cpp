#include "platform/form.h"

namespace jc {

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

} // namespace jc
