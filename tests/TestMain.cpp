#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/CodePage.h"

int main(int argc, char** argv)
{
    // Core tests need an application object for paths and settings, never a window.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("ZorvaneLCDTests");
    QCoreApplication::setApplicationName("zorvane-lcd-tests");
    // The ANSI code page is a program-wide setting; tests fix it instead of inheriting it.
    SetAnsiCodePage(1252);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
