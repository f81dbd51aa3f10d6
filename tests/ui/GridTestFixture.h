#pragma once
// A document opened on a copy of the grid fixture project in a temporary folder, with a
// recording message sink and a recording observer.

#include "model/MoxDoc.h"
#include "model/RecordingObserver.h"
#include "platform/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class GridDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        SetMessageSink(&sink);
        ASSERT_TRUE(folder.isValid());
        projectPath = folder.filePath(QStringLiteral("grid_project.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/ui/grid_project.xml"), projectPath));
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(projectPath));
        doc.SetModifiedFlag(false);
        doc.AddObserver(&observer);
    }
    void TearDown() override
    {
        doc.RemoveObserver(&observer);
        SetMessageSink(nullptr);
    }

    // Selects an element of the Application tree below page1 (or page1 itself).
    void SelectOnPage(const QString& type, const QString& name)
    {
        doc.SetTabMode(TAB_APPLICATION);
        QStringList path{"proj", "proj", "pages", "pages", "page", "page1"};
        if (type != u"page")
            path << type << name;
        doc.SetAppSelection(path, false);
    }
    void SelectFont()
    {
        doc.SetTabMode(TAB_RESOURCE);
        doc.SetResSelection({"resource", "resource", "fonts", "fonts", "font", "font_a"});
    }
    void SelectConfigSection(const QString& section)
    {
        doc.SetTabMode(TAB_CONFIGURE);
        doc.SetConfigSection(section);
    }

    QString Stored(const QString& type, const QString& name, const QString& key)
    {
        return doc.GetElementValue(type, name, key);
    }

    QTemporaryDir folder;
    QString projectPath;
    CRecordingMessageSink sink;
    CRecordingObserver observer;
    CMoxDoc doc;
};
