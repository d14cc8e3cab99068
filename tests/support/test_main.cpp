// The main of every unit test binary: a Qt application (offscreen unless the
// test runs under X) and the program's exit turned into an exception.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/runtime_error.h"
#include "support/fakes.h"

namespace {

// Removed by the process that made it: a child forked without an exec
// that ends by exit() leaves its parent's folder alone.
struct RuntimeDir {
    QTemporaryDir dir;
    pid_t owner = ::getpid();
    ~RuntimeDir()
    {
        if (::getpid() != owner)
            dir.setAutoRemove(false);
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of this process's own: the instance lock lives there,
    // and test binaries run side by side. Static, so that a death test's
    // child that ends by exit() removes its own too.
    static RuntimeDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("JICHUAN_KEEP_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.dir.path()));
    QApplication app(argc, argv);
    jc::SetEndHook([](int) {});
    jc::test::UseFakeWebPages();
    return RUN_ALL_TESTS();
}
