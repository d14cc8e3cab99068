/*
 * Plays a list of steps against a TCP client by means of a small state machine. advance() hands
 * the current step to its begin() overload, which either finishes it at once or records in wait_
 * what has to happen first. Socket signals and the two timers then look at wait_, and stepDone()
 * moves index_ on and re-enters advance(). Arriving bytes go from inBuffer_ through cutFrames()
 * into received_ for the report and unread_ for matching. fail() and the end of the list both lead
 * to finish(), which closes the connection before finished() is emitted.
 */
#include "scenario_runner.h"

#include "frame_report.h"

#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace jc::peer {

namespace {

// How long the server waits for its own close to complete before it drops
// the connection hard.
constexpr int CloseGraceMs = 3000;

QString codeList(const std::vector<int>& codes)
{
    QStringList names;
    for (int c : codes)
        names << CodeName(c);
    return names.join(QStringLiteral(" or "));
}

} // namespace

ScenarioRunner::ScenarioRunner(Scenario scenario, QObject* parent)
    : QObject(parent), steps_(std::move(scenario.steps)), server_(new QTcpServer(this))
{
    timeout_.setSingleShot(true);
    delay_.setSingleShot(true);
    // cutFrames() leaves inBuffer_ uncut until this count is back at zero, so handshake bytes are
    // not taken for the start of a frame.
    for (const Step& step : steps_)
        if (std::holds_alternative<ExpectBytesStep>(step.action))
            ++byteExpectsLeft_;
    connect(&timeout_, &QTimer::timeout, this, &ScenarioRunner::onTimeout);
    // One timer serves both the gaps of a split write and the pause step; wait_ tells which of
    // them has elapsed.
    connect(&delay_, &QTimer::timeout, this, [this] {
        if (wait_ == Wait::Pieces)
            writeNextPiece();
        else if (wait_ == Wait::Delay)
            stepDone();
    });
    // A client that connects during some other step stays pending in the server, where the next
    // accept step finds it through hasPendingConnections().
    connect(server_, &QTcpServer::newConnection, this, [this] {
        if (wait_ == Wait::Connection) {
            takeConnection();
            stepDone();
        }
    });
}

ScenarioRunner::~ScenarioRunner() = default;

bool ScenarioRunner::Listen(quint16 port, QString* error)
{
    if (server_->listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = server_->errorString();
    return false;
}

quint16 ScenarioRunner::Port() const { return server_->serverPort(); }

void ScenarioRunner::Start()
{
    // Queued, so that the first step runs inside the event loop and the caller can still finish
    // its own set-up after Start().
    QMetaObject::invokeMethod(this, &ScenarioRunner::advance, Qt::QueuedConnection);
}

void ScenarioRunner::Stop()
{
    if (finished_)
        return;
    // A stopped server ends there: no later step, nor the hold --hold adds.
    if (wait_ == Wait::Hold) {
        trace(QStringLiteral("stopped during the hold"));
        finish();
    } else {
        fail(QStringLiteral("stopped"));
    }
}

std::vector<jc::MsgFrame> ScenarioRunner::Received() const
{
    std::vector<jc::MsgFrame> frames;
    for (const ReceivedFrame& r : received_)
        frames.push_back(r.frame);
    return frames;
}

QString ScenarioRunner::Report() const
{
    QString out;
    int connection = 1;
    for (const ReceivedFrame& r : received_) {
        // Counting starts at 1, so a run with a single connection gets no heading. Frames from
        // connections 1, 1 and 3 give one heading, "connection 3", before the third frame.
        if (r.connection != connection) {
            connection = r.connection;
            out += QStringLiteral("connection %1\n").arg(connection);
        }
        out += DescribeFrame(r.frame) + QLatin1Char('\n');
    }
    if (!inBuffer_.isEmpty())
        out += QStringLiteral("recv partial %1 bytes\n").arg(inBuffer_.size());
    if (!finished_)
        out += QStringLiteral("fail: not finished\n");
    else if (failReason_.isEmpty())
        out += QStringLiteral("ok\n");
    else
        out += QStringLiteral("fail: ") + failReason_ + QLatin1Char('\n');
    return out;
}

// Runs steps until one has to wait. Callbacks that end a wait come back here;
// the flag keeps a step finished inside begin() from nesting another loop.
void ScenarioRunner::advance()
{
    if (advancing_)
        return;
    advancing_ = true;
    while (!finished_ && wait_ == Wait::None) {
        // The extra hold has no entry in steps_, so index_ stays equal to steps_.size() while it
        // lasts. endHoldDone_ makes the next pass go to finish() instead of holding again.
        if (index_ >= steps_.size()) {
            if (holdAtEnd_ && !endHoldDone_) {
                endHoldDone_ = true;
                trace(QStringLiteral("hold (end of scenario)"));
                if (!begin(HoldStep{}))
                    break;
                continue;
            }
            finish();
            break;
        }
        const Step& step = steps_[index_];
        trace(QStringLiteral("line %1: %2").arg(step.line).arg(step.source));
        const bool done = std::visit([this](const auto& action) { return begin(action); }, step.action);
        // A step that has to wait returns false and is counted later by stepDone(), so index_
        // moves once per step. It also stays on a failed step, which stepName() needs for the
        // message.
        if (done && !finished_)
            ++index_;
    }
    advancing_ = false;
}

// Ends a step that had to wait. The timers stop before advance() runs, since the next step may
// start them again for itself.
void ScenarioRunner::stepDone()
{
    timeout_.stop();
    delay_.stop();
    wait_ = Wait::None;
    // At the end of the list there is nothing to count: the hold added after the last step ends
    // here too.
    if (index_ < steps_.size())
        ++index_;
    advance();
}

// A timeoutMs of 0 or less starts no timer, so the wait lasts until an event ends it. Split
// writes, pauses and holds rely on this.
void ScenarioRunner::wait(Wait what, int timeoutMs)
{
    wait_ = what;
    timeoutMs_ = timeoutMs;
    if (timeoutMs > 0)
        timeout_.start(timeoutMs);
}

QString ScenarioRunner::stepName() const
{
    if (index_ >= steps_.size())
        return QStringLiteral("end of scenario");
    const Step& step = steps_[index_];
    return QStringLiteral("line %1 (%2)").arg(step.line).arg(step.source.section(QLatin1Char(' '), 0, 0));
}

void ScenarioRunner::fail(const QString& what)
{
    // The first failure stands; whatever goes wrong while the connection is being closed does not
    // replace its reason.
    if (finished_)
        return;
    failReason_ = stepName() + QStringLiteral(": ") + what;
    trace(QStringLiteral("fail: ") + failReason_);
    finish();
}

// Closes what is open, lets the last bytes out and then reports.
void ScenarioRunner::finish()
{
    // Set before the socket is touched: disconnectFromHost() can emit disconnected() on the spot,
    // and with wait_ at None onDisconnected() then starts no further step.
    finished_ = true;
    wait_ = Wait::None;
    timeout_.stop();
    delay_.stop();
    server_->close();
    if (connected()) {
        socket_->flush();
        socket_->disconnectFromHost();
    }
    // Still connected here means that unsent bytes or the closing itself are pending. The result
    // is then announced by onDisconnected(), or by onTimeout() after CloseGraceMs.
    if (connected()) {
        wait(Wait::Finishing, CloseGraceMs);
        return;
    }
    announceFinished();
}

void ScenarioRunner::announceFinished()
{
    timeout_.stop();
    wait_ = Wait::None;
    // Queued, so listeners run from the event loop and not deep inside the step or socket callback
    // that ended the run.
    QMetaObject::invokeMethod(this, [this] { emit finished(Succeeded()); }, Qt::QueuedConnection);
}

bool ScenarioRunner::connected() const
{
    return socket_ && socket_->state() != QAbstractSocket::UnconnectedState;
}

void ScenarioRunner::trace(const QString& line) const
{
    if (trace_)
        trace_(line);
}

void ScenarioRunner::takeConnection()
{
    if (socket_) {
        // Without this, abort() would report the old socket's close through onDisconnected() as if
        // it concerned the new connection.
        socket_->disconnect(this);
        socket_->abort();
        // Deferred deletion is needed because an accept step can begin inside the old socket's own
        // disconnected() signal, by way of stepDone().
        socket_->deleteLater();
    }
    socket_ = server_->nextPendingConnection();
    socket_->setParent(this);
    ++connections_;
    // Leftovers of the previous connection must not match expects on this one. Its whole frames
    // stay in received_, and the ignore and skip sets and lastMatched_ carry over.
    inBuffer_.clear();
    unread_.clear();
    peerClosed_ = false;
    connect(socket_, &QTcpSocket::readyRead, this, &ScenarioRunner::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &ScenarioRunner::onDisconnected);
    trace(QStringLiteral("client connected (connection %1)").arg(connections_));
    // Bytes and a close that came before the accept have had no listener.
    onReadyRead();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        peerClosed_ = true;
}

void ScenarioRunner::onReadyRead()
{
    if (!socket_)
        return;
    inBuffer_ += socket_->readAll();
    if (wait_ == Wait::Bytes && tryBytes()) {
        stepDone();
        // tryBytes() has already cut the frames that followed, and stepDone() may have moved
        // several steps on, so the state tested below is no longer the one seen on entry.
        return;
    }
    cutFrames();
    if (wait_ == Wait::Frame && tryExpectation())
        stepDone();
}

void ScenarioRunner::cutFrames()
{
    if (byteExpectsLeft_ > 0)
        return;
    // Keeps an incomplete tail for the next read: with 272-byte frames, 600 bytes give two frames
    // and leave 56 in the buffer.
    while (inBuffer_.size() >= jc::FrameSize) {
        jc::MsgFrame frame;
        std::copy_n(reinterpret_cast<const std::uint8_t*>(inBuffer_.constData()), jc::FrameSize, frame.begin());
        inBuffer_.remove(0, jc::FrameSize);
        received_.push_back({connections_, frame});
        unread_.push_back(frame);
        trace(DescribeFrame(frame));
    }
}

bool ScenarioRunner::begin(const ExpectBytesStep& s)
{
    wait(Wait::Bytes, s.timeoutMs);
    if (!tryBytes())
        return false;
    timeout_.stop();
    wait_ = Wait::None;
    return true;
}

bool ScenarioRunner::tryBytes()
{
    // Valid only while the current step is an ExpectBytesStep; std::get throws for another kind.
    // Callers ensure it by checking for Wait::Bytes or by setting it.
    const QByteArray& want = std::get<ExpectBytesStep>(steps_[index_].action).bytes;
    const QByteArray got = inBuffer_.left(want.size());
    // Compares as much as has arrived. If 05 01 00 is wanted, 05 01 keeps waiting while 05 02
    // fails at once without waiting for the third byte.
    if (!want.startsWith(got)) {
        fail(QStringLiteral("expected bytes %1, got %2").arg(QString::fromLatin1(want.toHex(' ')),
                                                             QString::fromLatin1(got.toHex(' '))));
        return false;
    }
    if (got.size() < want.size()) {
        if (peerClosed_)
            fail(QStringLiteral("the client closed the connection while bytes %1 were awaited")
                     .arg(QString::fromLatin1(want.toHex(' '))));
        return false;
    }
    inBuffer_.remove(0, want.size());
    trace(QStringLiteral("recv bytes ") + QString::fromLatin1(want.toHex(' ')));
    --byteExpectsLeft_;
    cutFrames();
    return true;
}

void ScenarioRunner::onDisconnected()
{
    // The last bytes are taken in before peerClosed_ is set, so a frame sent just ahead of the
    // close can still meet its expect. The second try in the switch then fails an expect that
    // remains unmet.
    onReadyRead();
    peerClosed_ = true;
    trace(QStringLiteral("connection closed"));
    switch (wait_) {
    case Wait::Frame:
        if (tryExpectation())
            stepDone();
        break;
    case Wait::Bytes:
        if (tryBytes())
            stepDone();
        break;
    case Wait::Closing:
    case Wait::PeerClose:
    case Wait::Hold:
        stepDone();
        break;
    case Wait::Pieces:
        fail(QStringLiteral("the client closed the connection during the write"));
        break;
    case Wait::Finishing:
        announceFinished();
        break;
    default:
        break;
    }
}

void ScenarioRunner::onTimeout()
{
    const QString after = QStringLiteral("timed out after %1 ms").arg(timeoutMs_);
    switch (wait_) {
    case Wait::Connection:
        fail(after + QStringLiteral(" waiting for the client to connect"));
        break;
    case Wait::Frame: {
        const auto& e = std::get<ExpectStep>(steps_[index_].action);
        fail(after + QStringLiteral(" waiting for ") + codeList(e.codes));
        break;
    }
    case Wait::Bytes:
        fail(after + QStringLiteral(" waiting for bytes"));
        break;
    case Wait::Closing:
        // A close that takes too long is not a failure: the connection is dropped hard and the
        // scenario goes on.
        wait_ = Wait::None;  // the abort below closes without another step end
        socket_->abort();
        stepDone();
        break;
    case Wait::PeerClose:
        fail(after + QStringLiteral(" waiting for the client to close the connection"));
        break;
    case Wait::Finishing:
        // Cut off first, or abort() would reach onDisconnected() and finished() would be announced
        // twice.
        socket_->disconnect(this);
        socket_->abort();
        announceFinished();
        break;
    default:
        break;
    }
}

bool ScenarioRunner::begin(const AcceptStep& s)
{
    if (server_->hasPendingConnections()) {
        takeConnection();
        return true;
    }
    wait(Wait::Connection, s.timeoutMs);
    return false;
}

bool ScenarioRunner::begin(const WriteStep& s)
{
    if (!connected() || peerClosed_) {
        fail(QStringLiteral("no client connection to write to"));
        return false;
    }
    // A piece size that covers all the bytes means no split: 272 bytes with a chunk of 272 go out
    // in one write, and so does a chunk of 0.
    if (s.chunk <= 0 || s.chunk >= s.bytes.size()) {
        socket_->write(s.bytes);
        writeSizes_.push_back(static_cast<int>(s.bytes.size()));
        return true;
    }
    pieceBytes_ = s.bytes;
    pieceOffset_ = 0;
    pieceSize_ = s.chunk;
    pieceGapMs_ = s.gapMs;
    wait(Wait::Pieces, 0);
    writeNextPiece();
    return false;
}

// One piece out to the socket now; the next one after the event loop has
// run (and the gap has passed), so the client sees the bytes arrive apart.
void ScenarioRunner::writeNextPiece()
{
    if (!connected() || peerClosed_) {
        fail(QStringLiteral("the client closed the connection during the write"));
        return;
    }
    const QByteArray piece = pieceBytes_.mid(pieceOffset_, pieceSize_);
    socket_->write(piece);
    socket_->flush();
    writeSizes_.push_back(static_cast<int>(piece.size()));
    pieceOffset_ += piece.size();
    // The last piece may be shorter: 272 bytes in pieces of 100 go out as 100, 100 and 72. A gap
    // of 0 still returns to the event loop between pieces.
    if (pieceOffset_ >= pieceBytes_.size())
        stepDone();
    else
        delay_.start(pieceGapMs_);
}

bool ScenarioRunner::begin(const ExpectStep& s)
{
    wait(Wait::Frame, s.timeoutMs);
    // On false wait_ is left alone: it is either still Frame or already what finish() set after a
    // mismatch.
    if (!tryExpectation())
        return false;
    timeout_.stop();
    wait_ = Wait::None;
    return true;
}

bool ScenarioRunner::tryExpectation()
{
    const auto& e = std::get<ExpectStep>(steps_[index_].action);
    while (!unread_.empty()) {
        const jc::MsgFrame frame = unread_.front();
        unread_.pop_front();
        const int code = FrameCode(frame);
        // Filters apply when a frame is matched, not when it arrives, so an ignore also covers
        // frames already queued in unread_.
        if (ignored_.contains(code) || skipOnce_.contains(code))
            continue;
        if (std::find(e.codes.begin(), e.codes.end(), code) == e.codes.end()) {
            fail(QStringLiteral("expected %1, got %2").arg(codeList(e.codes), DescribeFrame(frame).mid(5)));
            return false;
        }
        if (const std::optional<QString> mismatch = FindMismatch(frame, e.checks)) {
            fail(*mismatch + QStringLiteral(" in ") + DescribeFrame(frame).mid(5));
            return false;
        }
        // Skips last until an expect succeeds, and until then they let past any number of frames
        // with their codes.
        skipOnce_.clear();
        lastMatched_ = frame;
        return true;
    }
    if (peerClosed_)
        fail(QStringLiteral("the client closed the connection while %1 was awaited").arg(codeList(e.codes)));
    return false;
}

bool ScenarioRunner::begin(const FilterStep& s)
{
    switch (s.mode) {
    case FilterStep::Mode::Ignore:
        ignored_.insert(s.code);
        break;
    case FilterStep::Mode::Unignore:
        ignored_.remove(s.code);
        break;
    case FilterStep::Mode::SkipOnce:
        skipOnce_.insert(s.code);
        break;
    }
    return true;
}

bool ScenarioRunner::begin(const PauseStep& s)
{
    wait(Wait::Delay, 0);
    delay_.start(s.ms);
    return false;
}

bool ScenarioRunner::begin(const CloseStep& s)
{
    // Nothing to close counts as done, as does a close that completes inside disconnectFromHost();
    // wait_ is still None then, so onDisconnected() does not end the step a second time.
    if (!connected())
        return true;
    socket_->flush();
    socket_->disconnectFromHost();
    if (!connected())
        return true;
    wait(Wait::Closing, s.timeoutMs);
    return false;
}

bool ScenarioRunner::begin(const WaitCloseStep& s)
{
    // A client that has come and gone satisfies the step at once; one that was never accepted
    // fails it.
    if (!socket_) {
        fail(QStringLiteral("no client has connected"));
        return false;
    }
    if (peerClosed_ || !connected())
        return true;
    wait(Wait::PeerClose, s.timeoutMs);
    return false;
}

bool ScenarioRunner::begin(const HoldStep&)
{
    if (!connected() || peerClosed_)
        return true;
    wait(Wait::Hold, 0);
    return false;
}

} // namespace jc::peer

namespace jc::peer {

bool ScenarioRunner::begin(const EchoStep& s)
{
    if (!lastMatched_) {
        fail(QStringLiteral("echo before any expect matched a frame"));
        return false;
    }
    // Patches go into a copy, so a second echo starts again from the frame as received. Where
    // patches overlap, the later one wins.
    jc::MsgFrame frame = *lastMatched_;
    for (const FramePatch& p : s.patches)
        std::copy(p.bytes.begin(), p.bytes.end(), frame.begin() + p.offset);
    WriteStep write;
    write.bytes = QByteArray(reinterpret_cast<const char*>(frame.data()), jc::FrameSize);
    return begin(write);
}

} // namespace jc::peer
