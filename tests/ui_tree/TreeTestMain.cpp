#include <QApplication>
#include <gtest/gtest.h>

#include "platform/CodePage.h"

int main(int argc, char** argv)
{
    // The tree tests build widgets: they need a full application object, and never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("ZorvaneLCDTests");
    QCoreApplication::setApplicationName("zorvane-lcd-tests");
    SetAnsiCodePage(1252);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
