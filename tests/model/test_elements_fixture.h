#pragma once
// A document over the small element fixtures: a project with pages, containers (one of them
// dynamic), texts, three fonts and layer settings, and a template store for a few types.

#include "RecordingObserver.h"
#include "model/MoxDoc.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

inline QString ElementsFixture(const char* file)
{
    return QStringLiteral(ZL_FIXTURES_DIR "/elements/") + QLatin1String(file);
}

class ElementsDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.GetProjectXml().LoadFile(ElementsFixture("project.xml")));
        ASSERT_TRUE(doc.GetTemplatesXml().LoadFile(ElementsFixture("templates.xml")));
        doc.LoadFonts(QString());
        doc.AddObserver(&recorder);
    }
    void TearDown() override { doc.RemoveObserver(&recorder); }

    // Selects the element (type, name) in the Application tab.
    void SelectInApplication(const QString& type, const QString& name)
    {
        doc.SetTabMode(TAB_APPLICATION);
        doc.SetAppSelection({"proj", "proj", "pages", "pages", type, name}, false);
        recorder.hints.clear();
    }

    QStringList Links(const QString& type, const QString& name)
    {
        QStringList names;
        doc.GetRelationChildren(type, name, names);
        return names;
    }

    CMoxDoc doc;
    CRecordingObserver recorder;
};
