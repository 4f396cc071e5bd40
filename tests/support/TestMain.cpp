// Every test program runs with a QApplication on the offscreen platform and with scripted
// prompts installed, so nothing modal can ever wait for a click. A program that skipped a test says
// so by its exit status (tests/support/TestNeeds.h).

#include "platform/system/ScriptedPrompts.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    zm::ScriptedPrompts prompts;
    ::testing::InitGoogleTest(&argc, argv);
    return zmtest::exitStatus(RUN_ALL_TESTS());
}
