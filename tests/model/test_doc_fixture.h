/*
 * Gives tests a document opened on a model fixture project, with a recording message sink and a
 * recording observer. SetUp registers the sink and sets the template folder before the open, so
 * the open's messages are recorded and its templates are found. It attaches the observer only
 * after the open, so the open's own hints are not recorded. Subclasses pick another file by
 * overriding ProjectFile.
 */
#pragma once
// A document opened on a small hand-made project, with a recording message sink and a
// recording observer.

#include "RecordingObserver.h"
#include "model/CursorGuard.h"
#include "model/MoxDoc.h"
#include "platform/MessageSink.h"

#include <QString>
#include <gtest/gtest.h>

inline QString ModelFixture(const QString& name) { return QStringLiteral(ZL_FIXTURES_DIR "/model/") + name; }

struct DocCursorTriple
{
    int32_t parent, current, child;
    bool operator==(const DocCursorTriple&) const = default;
};

inline DocCursorTriple CursorOf(CIndexedXml& store)
{
    return {store.GetParentPos(), store.GetCurrentPos(), store.GetChildPos()};
}

class MoxDocFixtureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageSink(&sink);
        doc.SetTemplateFolder(ModelFixture("templates"));
        ASSERT_TRUE(doc.OnOpenDocument(ModelFixture(ProjectFile())));
        doc.AddObserver(&observer);
    }
    void TearDown() override
    {
        doc.RemoveObserver(&observer);
        SetMessageSink(nullptr);
    }
    virtual QString ProjectFile() const { return QStringLiteral("project.xml"); }

    CIndexedXml& Project() { return doc.GetProjectXml(); }

    CRecordingMessageSink sink;
    CRecordingObserver observer;
    // Declared last, so it is destroyed before the observer and sink it was handed.
    CMoxDoc doc;
};
