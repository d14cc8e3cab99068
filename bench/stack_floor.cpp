// The floor of the client's stack: the bare yardstick's window plus what any
// program of its kind carries before its own work: a TCP socket connected on
// loopback, an open OpenAL device and a line of Chinese text. It prints
// "painted" at its first paint and holds there.
// Usage: stack_floor PICTURE
#include <AL/alc.h>

#include <QApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "picture_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QTcpServer listener;
    listener.listen(QHostAddress::LocalHost);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, listener.serverPort());

    ALCdevice* device = alcOpenDevice(nullptr);

    bench::PictureWindow w(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), true,
                           QStringLiteral("正在连接服务器..."));
    w.show();
    const int status = app.exec();
    if (device)
        alcCloseDevice(device);
    return status;
}
