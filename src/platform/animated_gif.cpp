#include "platform/animated_gif.h"

#include <QLabel>
#include <QMovie>

namespace jc {

namespace {

// The animation runs only while it is on the screen: a hidden one would
// decode its frames all the time at an idle table.
class MovieLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent* e) override
    {
        QLabel::showEvent(e);
        if (movie())
            movie()->start();
    }
    void hideEvent(QHideEvent* e) override
    {
        QLabel::hideEvent(e);
        if (movie())
            movie()->stop();
    }
};

} // namespace

AnimatedGif::AnimatedGif(QWidget* parent) : Control(new MovieLabel(parent))
{
    static_cast<QLabel*>(widget_.data())->setScaledContents(true);
    widget_->setAttribute(Qt::WA_TranslucentBackground);
    // Sized before it is shown: an unsized label asks its text's font for a
    // size hint, which would load the font database.
    widget_->resize(0, 0);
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
    if (widget_->isVisible())
        movie_->start();
    return true;
}

int AnimatedGif::FrameCount() const { return movie_ ? movie_->frameCount() : 0; }

bool AnimatedGif::Playing() const { return movie_ && movie_->state() == QMovie::Running; }

void AnimatedGif::ApplyGeometry() { Control::ApplyGeometry(); }

} // namespace jc
