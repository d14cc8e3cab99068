#pragma once
// The yardsticks' window: 1024x768, the table picture painted at every paint
// and, for the stack floor, a line of text over it. It prints "painted" at its
// first paint; holding, it then stops there until the driver has taken its
// peak memory.
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace bench {

class PictureWindow : public QWidget {
public:
    PictureWindow(const QString& picture, bool hold, const QString& text = QString())
        : picture_(picture), text_(text), hold_(hold)
    {
        resize(1024, 768);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
        if (!text_.isEmpty())
            painter.drawText(16, 32, text_);
        painter.end();
        if (said_)
            return;
        said_ = true;
        std::printf("painted\n");
        std::fflush(stdout);
        if (hold_)
            pause();
    }

private:
    QPixmap picture_;
    QString text_;
    bool hold_;
    bool said_ = false;
};

} // namespace bench
