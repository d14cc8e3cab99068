// The main of every unit test binary: a Qt application (offscreen unless the
// test runs under X) and the program's exit turned into an exception.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/runtime_error.h"
#include "support/fakes.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of this process's own: the instance lock lives there,
    // and test binaries run side by side.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("JICHUAN_KEEP_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    QApplication app(argc, argv);
    jc::SetEndHook([](int) {});
    jc::test::UseFakeWebPages();
    return RUN_ALL_TESTS();
}
