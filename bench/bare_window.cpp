// The bare yardstick for start-up: a plain Qt Widgets window showing one
// 1024x768 picture. It prints "painted" at its first paint and holds there.
#include <QApplication>

#include "picture_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bench::PictureWindow w(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), true);
    w.show();
    return app.exec();
}
