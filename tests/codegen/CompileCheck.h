#pragma once
// Compiles a folder of generated files as C99 against the stand-in engine header, warnings as
// errors, as a device build would include them.

#include "CodegenFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// Empty when the files compile (or no compiler is installed: then nothing is shown), else gcc's
// output. Every generated file the folder holds is included, in the order an engine source
// includes them.
inline QString CompileErrors(const QString& folder)
{
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        return QString();
    QString driver = QStringLiteral("#include \"hmi_engine.h\"\n");
    for (const char* file : {"hmi_element_id.h", "hmi_res_font.h", "hmi_res_font.dac", "hmi_application_data.dac",
                             "hmi_action_data.dac"}) {
        if (QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(file))))
            driver += QStringLiteral("#include \"%1\"\n").arg(QString::fromLatin1(file));
    }
    const QString driverPath = QDir(folder).filePath(QStringLiteral("driver.c"));
    if (!WriteBytes(driverPath, driver.toUtf8()))
        return QStringLiteral("cannot write the driver");
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(gcc,
                  {"-std=c99", "-Wall", "-Wextra", "-pedantic", "-Werror", "-fsyntax-only", "-Wno-unused-variable",
                   "-Wno-unused-const-variable", "-I" ZL_FIXTURES_DIR "/../engine", "-I" + folder, driverPath});
    if (!process.waitForFinished(120000))
        return QStringLiteral("gcc did not finish");
    QFile::remove(driverPath);
    return process.exitCode() == 0 ? QString() : QString::fromLocal8Bit(process.readAll());
}
