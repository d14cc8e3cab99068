// game-server: the scripted game server, a test peer for the table client.
//   game-server [--port N] [--report FILE] [--hold] [--trace] SCENARIO
// Prints "port N" once listening on 127.0.0.1, plays the scenario against
// one client and writes the report (stdout unless --report). Exit code 0
// when the scenario passed, 1 when a step failed, 2 on a usage or scenario
// error. SIGTERM and SIGINT end the run: passed at a hold (the scenario's
// own or the one --hold adds), failed at any other step.
#include "scenario.h"
#include "scenario_runner.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Global because a signal handler receives no context pointer. The handler writes to end 1 and the
// event loop reads from end 0.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where few calls are allowed. write is one of them, so the handler just
// passes a byte on and leaves the real work to the event loop.
void onSignal(int)
{
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &b, 1);
}

// Turns SIGTERM and SIGINT into a call of stop() from the event loop.
void installStopSignals(QObject* owner, std::function<void()> stop)
{
    // On failure the handlers are not installed, so both signals keep the disposition they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [stop] {
        char b;
        // The byte must be taken out, or the socket stays readable and the notifier fires again
        // and again.
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &b, 1);
        stop();
    });
    // The handlers come last, once both descriptors are valid and the notifier is listening.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Lets restartable system calls carry on after the handler instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool writeReport(const QString& path, const QString& report)
{
    if (path.isEmpty()) {
        std::fputs(report.toUtf8().constData(), stdout);
        std::fflush(stdout);
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(report.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("game-server"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Scripted game server for testing the table client."));
    const QCommandLineOption helpOption = cli.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption reportOption(QStringLiteral("report"), QStringLiteral("Write the report to FILE."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption holdOption(QStringLiteral("hold"),
                                        QStringLiteral("Keep the connection after the scenario until the client "
                                                       "closes it or SIGTERM."));
    const QCommandLineOption traceOption(QStringLiteral("trace"), QStringLiteral("Trace steps and frames on stderr."));
    cli.addOptions({portOption, reportOption, holdOption, traceOption});
    cli.addPositionalArgument(QStringLiteral("SCENARIO"), QStringLiteral("The scenario file."));
    // process() would end a usage error with status 1; a usage error is 2.
    if (!cli.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "game-server: %s (see --help)\n", qPrintable(cli.errorText()));
        return 2;
    }
    if (cli.isSet(helpOption) || cli.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(cli.helpText()), stdout);
        return 0;
    }

    if (cli.positionalArguments().size() != 1) {
        std::fprintf(stderr, "game-server: give one scenario file (see --help)\n");
        return 2;
    }
    bool portOk = false;
    const uint port = cli.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "game-server: --port wants 0..65535\n");
        return 2;
    }

    jc::peer::Scenario scenario;
    try {
        scenario = jc::peer::LoadScenario(cli.positionalArguments().first());
    } catch (const jc::peer::ScenarioError& e) {
        std::fprintf(stderr, "game-server: %s: %s\n", qPrintable(cli.positionalArguments().first()), e.what());
        return 2;
    }

    jc::peer::ScenarioRunner runner(std::move(scenario));
    runner.SetHoldAtEnd(cli.isSet(holdOption));
    if (cli.isSet(traceOption))
        runner.SetTrace([](const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); });

    QString error;
    if (!runner.Listen(static_cast<quint16>(port), &error)) {
        std::fprintf(stderr, "game-server: cannot listen on port %u: %s\n", port, qPrintable(error));
        return 2;
    }
    std::printf("port %u\n", runner.Port());
    std::fflush(stdout);

    installStopSignals(&app, [&runner] { runner.Stop(); });
    QObject::connect(&runner, &jc::peer::ScenarioRunner::finished, &app, [&app](bool ok) { app.exit(ok ? 0 : 1); });
    runner.Start();
    const int rc = app.exec();

    if (!writeReport(cli.value(reportOption), runner.Report())) {
        std::fprintf(stderr, "game-server: cannot write %s\n", qPrintable(cli.value(reportOption)));
        return 2;
    }
    return rc;
}
