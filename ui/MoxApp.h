#pragma once
// The designer's application: one document and one main window. A file argument opens
// that project, none makes a new one. New, Open, Save, Save As, the recent files, Generate
// and Exit live here.

#include "ui/RecentFileList.h"

#include <QApplication>

#include <memory>

class CMainFrame;
class CMoxDoc;
class ICodeGenerator;

class CMoxApp : public QApplication
{
    Q_OBJECT
public:
    CMoxApp(int& argc, char** argv);
    ~CMoxApp() override;

    // The running application; null when the QApplication is not a CMoxApp.
    static CMoxApp* Instance();

    // Builds the document and the window and opens args' first item, or a new project.
    // False, after a message, when the program cannot start.
    bool InitInstance(const QStringList& args);
    // Installs the code generator (not owned) on the document, now or once it exists.
    void SetCodeGenerator(ICodeGenerator* generator);

    CMoxDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenRecentFile(int index);
    void OnGenerateCode();
    void OnAppAbout();
    void OnAppExit();
    bool OpenDocumentFile(const QString& path);
    // Asks whether to save a modified project: false when the user cancelled or the save failed.
    bool SaveModified();
    // The window title: the project's file name (or "New Proj") and the program's name.
    QString WindowTitle() const;

    // The program-wide ANSI code page from the profile (key AnsiCodePage, default 1252), as a
    // Windows user sets it for the whole system. A value that cannot be the ANSI page
    // (IsAnsiCapable) leaves 1252, with a message.
    static void LoadAnsiCodePage();
    // Both template files are there and readable; otherwise a message naming the file.
    static bool CheckTemplateFiles(const CMoxDoc& doc);

private:
    void ReadProfile();
    void ConnectCommands();
    bool NewDocument();
    bool DoSave(const QString& path);
    void AddToRecentFileList(const QString& path);
    void OnDocumentLoaded();
    void EndPendingEdits();
    QString DocumentTitle() const;

    std::unique_ptr<CMoxDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    CRecentFileList m_recentFiles;
    ICodeGenerator* m_codeGenerator = nullptr;
};
