// The yardstick for start-up: a bare Qt Widgets window showing one 1024x768
// picture. It prints "painted" at its first paint and ends.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class Bare : public QWidget {
public:
    explicit Bare(const QString& path) : picture_(path) { resize(1024, 768); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawPixmap(0, 0, picture_);
        std::printf("painted\n");
        std::fflush(stdout);
        // Hold still until the driver has taken the peak memory.
        pause();
    }

private:
    QPixmap picture_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Bare w(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    w.show();
    return app.exec();
}
