/*
 * Drives programs under test as separate processes and reads back what they did. ClientHarness
 * keeps one environment and hands it to each Peer it starts, so a setting must be made before the
 * process it is meant for. Results come back as output lines collected by a Peer, as a trace file
 * named in that environment, and as pixels or window order asked of the X server. Waits for lines,
 * traces and exits poll through WaitUntil, which runs the Qt event loop that delivers process and
 * socket signals. The order is screen, then server, then client, since DirectLine needs the
 * server's port.
 */
#include "client_harness.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <cstdlib>
#include <xcb/xcb.h>

namespace jc::systemtest {

QString BinaryPath(const QString& relative) { return QStringLiteral(JICHUAN_BINARY_DIR "/") + relative; }

PageServer::PageServer(QByteArray page) : page_(std::move(page))
{
    // Port 0 lets the system pick a free port; Url() reads the real one back, so tests can run
    // side by side.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        // One newConnection signal may stand for several waiting sockets, hence the loop.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            // The socket is also the context object, so the lambda is disconnected when the socket
            // is deleted and cannot run with a dangling s.
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

QString PageServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void PageServer::answer(QTcpSocket* s)
{
    const QByteArray head = s->readAll();
    // The request line ends at the first carriage return: "GET /banner.html HTTP/1.1" splits into
    // three words, and words[1] is the path.
    const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
    if (words.size() < 2)
        return;
    // Recorded before the path is checked, so requests also lists the paths answered with 404.
    requests << QString::fromLatin1(words[1]);
    const bool found = words[1] == "/banner.html";
    const QByteArray body = found ? page_ : QByteArray("not here");
    s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
             QByteArray("Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: ") +
             QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Closes once the pending bytes are written; the disconnected signal then deletes the socket.
    s->disconnectFromHost();
}

QString ExactLoginScenario()
{
    // The fields cover bytes 0 to 271 without a gap: the name at 16 takes 5 bytes up to 20, and 11
    // zeros from 21 reach 31, just before the password at 32. A name or password of another length
    // needs its zeros moved and recounted. The password must match DirectLine's default. In a raw
    // string the backslash at the line's end stays part of the scenario text.
    return QStringLiteral(R"(
ignore MsgKeepAlive
accept
expect MsgLogin zeros@0=3 u8@3=18 zeros@4=12 text@16:5="alice"latin1 zeros@21=11 \
    text@32:5="pw123"latin1 zeros@37=235
send MsgLogin v1=8 v3=1
hold
)");
}

QString ScenarioText(const QString& name)
{
    const QString dir = QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/");
    QFile f(dir + name);
    f.open(QIODevice::ReadOnly);
    // Matches bare names only, on any line of the text: include seating.scn gets the folder put
    // before it and quotes around it, while a name that already has a quote or a slash is left as
    // it is.
    static const QRegularExpression relativeInclude(QStringLiteral(R"(^include ([^\s"/]+)$)"),
                                                    QRegularExpression::MultilineOption);
    return QString::fromUtf8(f.readAll())
        .replace(relativeInclude, QStringLiteral("include \"") + dir + QStringLiteral("\\1\""));
}

QString SeatingScenario() { return ScenarioText(QStringLiteral("seating.scn")); }

double Shown(const QImage& screen, const QImage& picture, QRect place, bool stretch)
{
    // Unstretched, only the corner of place counts; its size gives way to the picture's.
    if (!stretch)
        place.setSize(picture.size());
    QImage drawn(place.size(), QImage::Format_ARGB32);
    // Starting from transparency keeps the picture's own alpha, which later tells which pixels to
    // compare.
    drawn.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter p(&drawn);
        if (stretch)
            p.drawImage(drawn.rect(), picture);
        else
            p.drawImage(0, 0, picture);
    }
    int opaque = 0, same = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // A pixel that is not fully opaque would be blended with an unknown background, so it
            // is left out of both counts.
            const QRgb want = drawn.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++opaque;
            // The place must lie wholly inside the screen image, as pixel() has no valid answer
            // outside it.
            const QRgb got = screen.pixel(place.x() + x, place.y() + y);
            // Each channel may differ by up to 8, so a wanted red of 200 accepts 192 to 208.
            if (std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
                std::abs(qBlue(got) - qBlue(want)) <= 8)
                ++same;
        }
    // 150 matches among 200 opaque pixels give 0.75; a picture with no opaque pixel gives 0 rather
    // than a division by zero.
    return opaque ? static_cast<double>(same) / opaque : 0;
}

int Dispatched(const QStringList& trace, int code)
{
    // The whole line is compared, so code 12 does not count a line for 123.
    const QString line = QStringLiteral("dispatched\t%1").arg(code);
    return static_cast<int>(std::count(trace.begin(), trace.end(), line));
}

QString RunTool(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // After a timeout the result is whatever was printed so far, and a tool that could not start
    // gives an empty string.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0. A slow done() can overrun the limit, since the time is checked between calls.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Without this, output and exits of child processes would go unnoticed during the wait;
        // the short sleep after it keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

std::string WindowManagerName(WindowManager wm)
{
    return wm == WindowManager::Openbox ? "Openbox" : "NoWindowManager";
}

QString MissingWindowManagerTools()
{
    QStringList missing;
    for (const char* tool : {"xdotool", "openbox", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.join(QLatin1Char(' '));
}

std::unique_ptr<Peer> StartWindowManager(WindowManager wm, const QProcessEnvironment& env)
{
    if (wm == WindowManager::None)
        return nullptr;
    auto peer = std::make_unique<Peer>(QStringLiteral("openbox"), QStringList(), env);
    // It manages windows once the root names its check window.
    const bool up = WaitUntil([&env] {
        // Each poll runs a fresh xprop, because one run reports the root property just once.
        QProcess xprop;
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        xprop.waitForFinished(10000);
        return xprop.readAllStandardOutput().contains("window id");
    }, 10000);
    // On a timeout the local peer is destroyed on return, which stops the process it started.
    return up ? std::move(peer) : nullptr;
}

void ManageWindowsFor(WindowManager wm, const ClientHarness& h, std::unique_ptr<Peer>& started)
{
    if (wm == WindowManager::None)
        return;
    // GTEST_SKIP and ASSERT_TRUE return from this function only; the calling test goes on unless
    // it checks for a skip or a fatal failure itself.
    if (const QString missing = MissingWindowManagerTools(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString() << " not installed (scripts/deps)";
    started = StartWindowManager(wm, h.Environment());
    ASSERT_TRUE(started) << "the window manager did not come up";
}

Peer::Peer(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    process_.setProcessEnvironment(env);
    // Standard error is merged in, so lines_ and output_ hold both streams and a search may meet
    // diagnostics too.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { readLines(); });
    process_.start(program, args);
    process_.waitForStarted(5000);
}

Peer::~Peer() { Stop(); }

void Peer::Stop()
{
    // Makes a repeated call harmless, such as the destructor's after an explicit Stop().
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks politely first and gives the process 3 s to clean up before it is killed.
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void Peer::readLines()
{
    const QByteArray bytes = process_.readAllStandardOutput();
    output_ += bytes;
    // partial_ carries the unfinished line between reads: "por" and then "t 80\nx" yield the line
    // "port 80" and keep "x". Decoding waits for the whole line, so a UTF-8 character split across
    // two reads stays intact. Text after the last newline shows up in output_ alone.
    partial_ += bytes;
    qsizetype nl;
    while ((nl = partial_.indexOf('\n')) >= 0) {
        lines_ << QString::fromUtf8(partial_.left(nl)).trimmed();
        partial_.remove(0, nl + 1);
    }
}

bool Peer::HasLine(const QString& text) const { return CountLines(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int Peer::CountLines(const QString& text) const
{
    int n = 0;
    for (const QString& l : lines_)
        if (l.contains(text))
            ++n;
    return n;
}

bool Peer::WaitForLine(const QString& text, int timeoutMs)
{
    // Lines printed before the call count as well, so to wait for a repeat, compare CountLines()
    // with an earlier count.
    return WaitUntil(
        [&] {
            readLines();
            return HasLine(text);
        },
        timeoutMs);
}

void Peer::Write(const QString& line)
{
    process_.write((line + QLatin1Char('\n')).toUtf8());
    // Pushes the line out now instead of at the next turn of the event loop.
    process_.waitForBytesWritten(1000);
}

bool Peer::WaitForExit(int timeoutMs)
{
    // Also true at once for a program that failed to start, as it is not running either.
    return WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
}

ClientHarness::ClientHarness()
{
    env_ = QProcessEnvironment::systemEnvironment();
    // A runtime folder of its own: the single-instance lock lives there.
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    // Trace() reads this same file, so the two names must agree.
    env_.insert(QStringLiteral("JICHUAN_DIAG"), dir_.filePath(QStringLiteral("trace")));
    env_.insert(QStringLiteral("JICHUAN_DIAG_AUTOCLOSE"), QStringLiteral("200"));
    env_.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    // A platform set for the test run, such as offscreen, would otherwise be inherited and keep
    // the children off the X display.
    env_.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // A runtime folder is expected to be accessible to its owner alone.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ClientHarness::UseScreen(QSize size)
{
    // Xvfb picks a free display itself and prints its number once it accepts
    // connections, so parallel tests never race for one.
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    // Descriptor 1 is standard output, so the display number arrives as an ordinary line of this
    // Peer. With -noreset the server keeps its state when its last client disconnects.
    xvfb_ = std::make_unique<Peer>(QStringLiteral("Xvfb"),
                                   QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-noreset")},
                                   env_);
    // Warnings share the merged output, so only a line made up of digits is taken as the display
    // number.
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    QString display;
    WaitUntil(
        [&] {
            for (const QString& l : xvfb_->Lines())
                if (number.match(l).hasMatch())
                    display = QLatin1Char(':') + l;
            // Stops waiting early if Xvfb has exited.
            return !display.isEmpty() || !xvfb_->Running();
        },
        10000);
    if (display.isEmpty())
        return false;
    // Processes started earlier keep their old display, so UseScreen() belongs before the other
    // starts.
    env_.insert(QStringLiteral("DISPLAY"), display);
    return true;
}

QImage ClientHarness::GrabScreen() const
{
    const QByteArray display = env_.value(QStringLiteral("DISPLAY")).toLatin1();
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    QImage shot;
    if (!xcb_connection_has_error(c)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const int w = screen->width_in_pixels, h = screen->height_in_pixels;
        // The plane mask ~0u asks for all colour planes. For a 1024x768 screen the reply must hold
        // at least 3145728 bytes, or the image stays null.
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, static_cast<uint16_t>(w),
                             static_cast<uint16_t>(h), ~0u),
            nullptr);
        // Depth 24 comes as four bytes a pixel, blue first.
        if (reply && xcb_get_image_data_length(reply) >= w * h * 4)
            shot = QImage(xcb_get_image_data(reply), w, h, w * 4, QImage::Format_RGB32).copy();
        // The QImage above merely wraps the reply's buffer, so its deep copy has to be made before
        // this free.
        std::free(reply);
    }
    // xcb_connect returns an object even on failure, and that too must be released here.
    xcb_disconnect(c);
    return shot;
}

std::vector<quint32> ClientHarness::Stacking() const
{
    const QByteArray display = env_.value(QStringLiteral("DISPLAY")).toLatin1();
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    std::vector<quint32> order;
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return order;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    static const char kName[] = "_NET_CLIENT_LIST_STACKING";
    // The 1 means "only if it exists": the atom is not created by asking, and a missing one leads
    // to the fallback below.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
        // The length is in four-byte units, so up to 4096 window ids are fetched.
        xcb_get_property_reply_t* list = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr);
        if (list && list->format == 32) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
            // The value's length is in bytes: 12 bytes are 3 windows.
            order.assign(ids, ids + xcb_get_property_value_length(list) / 4);
        }
        std::free(list);
    }
    std::free(atom);
    // Reached also when the list exists but is empty. The X server returns children from the
    // bottom up, the same order as the list.
    if (order.empty()) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (tree) {
            const xcb_window_t* kids = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                xcb_get_window_attributes_reply_t* a =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
                if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                    order.push_back(kids[i]);
                std::free(a);
            }
        }
        std::free(tree);
    }
    xcb_disconnect(c);
    return order;
}

void ClientHarness::SetBoxOpenTime(int ms)
{
    env_.insert(QStringLiteral("JICHUAN_DIAG_AUTOCLOSE"), QString::number(ms));
}

Peer& ClientHarness::StartLobby()
{
    lobby_ = std::make_unique<Peer>(BinaryPath(QStringLiteral("tools/lobby_standin/lobby-standin")),
                                    QStringList(), env_);
    lobby_->WaitForLine(QStringLiteral("ready"), 5000);
    return *lobby_;
}

int ClientHarness::StartServer(const QString& scenarioText)
{
    const QString path = dir_.filePath(QStringLiteral("scenario.scn"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(scenarioText.toUtf8());
    // Closing flushes the text to disk before the server opens the file.
    f.close();
    // The server picks its own port and prints it; "port 41234" sets port_ to 41234. If no such
    // line comes within 5 s, port_ keeps its former value, 0 on a first start.
    server_ = std::make_unique<Peer>(BinaryPath(QStringLiteral("tools/game-server")),
                                     QStringList{QStringLiteral("--trace"), QStringLiteral("--port"), QStringLiteral("0"), path}, env_);
    if (server_->WaitForLine(QStringLiteral("port "), 5000)) {
        for (const QString& l : server_->Lines())
            if (l.startsWith(QLatin1String("port ")))
                port_ = l.mid(5).toInt();
    }
    return port_;
}

Peer& ClientHarness::StartClient(const QString& commandLine)
{
    return StartClientAt(BinaryPath(QStringLiteral("jichuan-mahjong")), commandLine);
}

Peer& ClientHarness::StartClientAt(const QString& program, const QString& commandLine)
{
    QStringList args;
    // An empty command line means no argument at all, not one empty argument.
    if (!commandLine.isEmpty())
        args << commandLine;
    // Each Peer sits behind its own pointer, so references handed out earlier stay valid when the
    // vector grows.
    clients_.push_back(std::make_unique<Peer>(program, args, env_));
    return *clients_.back();
}

QString ClientHarness::DirectLine(const QString& password) const
{
    // Uses the port as known at this moment, so StartServer() must have run first.
    return QStringLiteral("alice$%1$127.0.0.1$%2$大厅一号桌$0$$0$$$").arg(password).arg(port_);
}

QStringList ClientHarness::Trace() const
{
    QFile f(dir_.filePath(QStringLiteral("trace")));
    // Until something has written the trace there is no file, which counts as an empty trace.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool ClientHarness::WaitForTrace(const QString& text, int timeoutMs) const
{
    // Rereads the whole file at each poll; a line from an earlier client satisfies it too.
    return WaitUntil(
        [&] {
            for (const QString& l : Trace())
                if (l.contains(text))
                    return true;
            return false;
        },
        timeoutMs);
}

} // namespace jc::systemtest
