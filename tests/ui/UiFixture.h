#pragma once
// The window's test fixture: the real main window, built once per test program, with a copy
// of a sample project opened for each test, and scripted answers for the message and
// chooser seams.

#include "model/MoxDoc.h"
#include "platform/MessageSink.h"
#include "ui/Choosers.h"
#include "ui/MainFrame.h"
#include "ui/MoxApp.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class CUiTest : public ::testing::Test
{
public:
    static CRecordingMessageSink& Messages()
    {
        static CRecordingMessageSink sink;
        return sink;
    }
    static CScriptedChoosers& Scripted()
    {
        static CScriptedChoosers choosers;
        return choosers;
    }
    static CMoxApp* App() { return CMoxApp::Instance(); }
    static CMainFrame* Frame() { return App()->GetMainFrame(); }
    static CMoxDoc* Doc() { return App()->GetDocument(); }

protected:
    static void SetUpTestSuite()
    {
        SetMessageSink(&Messages());
        SetChoosers(&Scripted());
        if (Frame() == nullptr) {
            ASSERT_TRUE(App()->InitInstance({}));
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Messages() = CRecordingMessageSink();
        Scripted() = CScriptedChoosers();
        m_projectPath = m_dir.filePath(QStringLiteral("sample.xml"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZL_FIXTURES_DIR "/sim/run_project.xml"), m_projectPath));
        QFile::setPermissions(m_projectPath, QFile::ReadOwner | QFile::WriteOwner);
        Doc()->SetModifiedFlag(false);
        ASSERT_TRUE(App()->OpenDocumentFile(m_projectPath));
        ASSERT_TRUE(Messages().messages.isEmpty()) << Messages().messages.join('\n').toStdString();
    }

    void TearDown() override { Doc()->SetModifiedFlag(false); }

public:
    static QAction* Action(int id) { return Frame()->FindAction(id); }
    // Runs a command as its menu item or accelerator would.
    static void Trigger(int id)
    {
        QAction* action = Action(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }

protected:
    QTemporaryDir m_dir;
    QString m_projectPath;
};
