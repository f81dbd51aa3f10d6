#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/MoxApp.h"

int main(int argc, char** argv)
{
    // The window's settings (recent files, code page) go to a folder of this run, never to
    // the user's profile.
    // Headless whatever the environment; test discovery runs the program without it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    CMoxApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
