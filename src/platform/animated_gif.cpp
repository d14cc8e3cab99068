#include "platform/animated_gif.h"

#include <QLabel>
#include <QMovie>

namespace jc {

AnimatedGif::AnimatedGif(QWidget* parent) : Control(new QLabel(parent))
{
    static_cast<QLabel*>(widget_.data())->setScaledContents(true);
    widget_->setAttribute(Qt::WA_TranslucentBackground);
    widget_->show();
}

AnimatedGif::~AnimatedGif() { delete movie_; }

bool AnimatedGif::SetFileName(const QString& path)
{
    auto* movie = new QMovie(path);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    delete movie_;
    movie_ = movie;
    file_ = path;
    static_cast<QLabel*>(widget_.data())->setMovie(movie_);
    movie_->start();
    return true;
}

int AnimatedGif::FrameCount() const { return movie_ ? movie_->frameCount() : 0; }

void AnimatedGif::ApplyGeometry() { Control::ApplyGeometry(); }

} // namespace jc
