/*
 * Opens the tree fixture project straight from the fixtures folder for each test and sends
 * messages to a recording sink. The observer is attached only after loading, so hints raised by
 * the open itself are not logged. Subclasses may override ProjectFile to load another fixture. The
 * free helpers build the selection paths the document expects for each tab.
 */
#pragma once
// A document opened on the tree fixture project, with a recording message sink and a hint log.

#include "model/MoxDoc.h"
#include "model/RecordingObserver.h"
#include "platform/MessageSink.h"

#include <QString>
#include <gtest/gtest.h>

inline QString TreeFixture(const QString& name) { return QStringLiteral(ZL_FIXTURES_DIR "/tree/") + name; }

class TreeDocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        doc.SetTemplateFolder(QStringLiteral(ZL_DATA_DIR));
        ASSERT_TRUE(doc.OnOpenDocument(TreeFixture(ProjectFile())));
        doc.AddObserver(&observer);
    }
    void TearDown() override
    {
        doc.RemoveObserver(&observer);
        SetMessageSink(nullptr);
    }
    // Called from SetUp, so an override takes effect before the document opens.
    virtual QString ProjectFile() const { return QStringLiteral("project.xml"); }

    QStringList Children(const QString& type, const QString& name)
    {
        QStringList names;
        // Fills names in place and gives an empty list when the element has no children.
        doc.GetRelationChildren(type, name, names);
        return names;
    }

    CRecordingMessageSink sink;
    CRecordingObserver observer;
    CMoxDoc doc;
};

// Selection paths of the fixture's nodes.
inline QStringList AppPath(const QStringList& below) { return QStringList{"proj", "proj", "pages", "pages"} + below; }
inline QStringList ResPath(const QString& collection, const QStringList& below = {})
{
    return QStringList{"resource", "resource", collection, collection} + below;
}
inline QStringList EventPath(const QStringList& below) { return QStringList{"action_list", "action_list"} + below; }
