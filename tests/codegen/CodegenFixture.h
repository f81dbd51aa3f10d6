#pragma once
// A generator test's world: the program's templates, a recording message sink, the ANSI code
// page fixed at 1252 and a temporary folder to generate into.

#include "codegen/CodeGenerator.h"
#include "model/MoxDoc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QString CodegenFixture(const QString& name) { return QStringLiteral(ZL_FIXTURES_DIR "/codegen/") + name; }

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class CodegenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        SetAnsiCodePage(1252);
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(temp.isValid());
    }
    void TearDown() override { SetMessageSink(nullptr); }

    // A new project from the standard template, "saved" as project.xml in the temporary folder.
    void NewProjectInTemp()
    {
        ASSERT_TRUE(doc.OnNewDocument());
        doc.SetPathName(temp.filePath(QStringLiteral("project.xml")));
    }
    void SetProjectSetting(const QString& key, const QString& value)
    {
        ASSERT_TRUE(doc.SetElementProperty(QStringLiteral("proj"), QStringLiteral("proj"), key, QStringLiteral("value"),
                                           value));
    }
    QString TempFolder() const { return temp.path() + QLatin1Char('/'); }

    CRecordingMessageSink sink;
    CMoxDoc doc;
    CCodeGenerator generator;
    QTemporaryDir temp;
};
