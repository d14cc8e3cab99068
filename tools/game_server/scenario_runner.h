#pragma once
// Plays a scenario against one client on loopback. Everything runs in the
// Qt event loop of the calling thread: the runner reacts to connections,
// arriving bytes and its own timers, and emits finished() once the last step
// is done or a step has failed.
#include "scenario.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace jc::peer {

class ScenarioRunner : public QObject {
    Q_OBJECT

public:
    explicit ScenarioRunner(Scenario scenario, QObject* parent = nullptr);
    ~ScenarioRunner() override;

    // Listens on 127.0.0.1; port 0 takes any free port. On failure returns
    // false and says why in *error.
    bool Listen(quint16 port, QString* error = nullptr);
    quint16 Port() const;

    // After the last step, keep the connection as a final `hold` would.
    void SetHoldAtEnd(bool hold) { holdAtEnd_ = hold; }
    // Called with a line for every step started and every frame received.
    void SetTrace(std::function<void(const QString&)> trace) { trace_ = std::move(trace); }

    // Runs the steps from the event loop; returns at once.
    void Start();
    // Ends the run: successfully during a hold (no step after it runs),
    // as a failure ("stopped") during any other step.
    void Stop();

    bool IsFinished() const { return finished_; }
    bool Succeeded() const { return finished_ && failReason_.isEmpty(); }
    QString FailReason() const { return failReason_; }

    // Every whole frame received, in order, on any connection.
    std::vector<jc::MsgFrame> Received() const;
    // The size of each socket write, in order (split and join show here).
    const std::vector<int>& WriteSizes() const { return writeSizes_; }

    // One line per received frame, "connection N" before the frames of a
    // second or later connection, "recv partial N bytes" for a cut-off
    // frame at the end, then "ok" or "fail: <reason>"; lines end in "\n".
    QString Report() const;

signals:
    void finished(bool ok);

private:
    enum class Wait { None, Connection, Frame, Bytes, Pieces, Delay, Closing, PeerClose, Hold, Finishing };

    struct ReceivedFrame {
        int connection;
        jc::MsgFrame frame;
    };

    void advance();
    // Runs the current step; true when it is done already.
    bool begin(const AcceptStep& s);
    bool begin(const WriteStep& s);
    bool begin(const ExpectStep& s);
    bool begin(const ExpectBytesStep& s);
    bool begin(const FilterStep& s);
    bool begin(const PauseStep& s);
    bool begin(const CloseStep& s);
    bool begin(const WaitCloseStep& s);
    bool begin(const HoldStep& s);
    bool begin(const EchoStep& s);

    void stepDone();
    void fail(const QString& what);
    void finish();
    void announceFinished();
    void wait(Wait what, int timeoutMs);

    void takeConnection();
    void onReadyRead();
    void onDisconnected();
    void onTimeout();
    void writeNextPiece();
    // Matches the frames waiting against the current expect; true when met.
    bool tryExpectation();
    // Matches the bytes waiting against the current expect-bytes; true when met.
    bool tryBytes();
    // Cuts the whole frames out of the bytes received.
    void cutFrames();
    bool connected() const;
    QString stepName() const;
    void trace(const QString& line) const;

    std::vector<Step> steps_;
    size_t index_ = 0;
    Wait wait_ = Wait::None;
    bool advancing_ = false;
    bool finished_ = false;
    bool holdAtEnd_ = false;
    bool endHoldDone_ = false;
    QString failReason_;
    std::function<void(const QString&)> trace_;

    QTcpServer* server_ = nullptr;
    QTcpSocket* socket_ = nullptr;
    int connections_ = 0;
    bool peerClosed_ = false;
    QTimer timeout_;
    QTimer delay_;
    int timeoutMs_ = 0;

    QByteArray inBuffer_;
    int byteExpectsLeft_ = 0;  // frames are cut only once these are done
    std::deque<jc::MsgFrame> unread_;
    std::optional<jc::MsgFrame> lastMatched_;  // by the last expect, for echo
    std::vector<ReceivedFrame> received_;
    QSet<int> ignored_;
    QSet<int> skipOnce_;

    QByteArray pieceBytes_;
    qsizetype pieceOffset_ = 0;
    int pieceSize_ = 0;
    int pieceGapMs_ = 0;
    std::vector<int> writeSizes_;
};

} // namespace jc::peer
