#ifdef ZL_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

#include "platform/CodePage.h"

int main(int argc, char** argv)
{
#ifdef ZL_TEST_WIDGETS
    // Widget tests never need a display, also when the build lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    // Core tests need an application object for paths and settings, never a window.
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName("ZorvaneLCDTests");
    QCoreApplication::setApplicationName("zorvane-lcd-tests");
    // The ANSI code page is a program-wide setting; tests fix it instead of inheriting it.
    SetAnsiCodePage(1252);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
