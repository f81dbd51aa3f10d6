/*
 * Runs the program with one document and one window. InitInstance reads the profile, makes the
 * document, checks the template files, builds the window, registers the views as observers,
 * connects the commands and starts with the file argument or a new project. Every command that
 * reads or replaces the document first calls EndPendingEdits, so text still in an open grid editor
 * is committed before it saves, generates or asks about changes. SaveModified guards New, Open,
 * the recent files and closing the window.
 */
#include "ui/MoxApp.h"

#include "model/MoxDoc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "ui/AboutDlg.h"
#include "ui/Choosers.h"
#include "ui/Commands.h"
#include "ui/FormViewInfoRight.h"
#include "ui/GridEdits.h"
#include "ui/MainFrame.h"
#include "ui/NaviViewLeft.h"

#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace {

const char* const kOrganisation = "Local AppWizard-Generated Applications";
const char* const kTemplateFiles[] = {"xmlBaseElement.xml", "hmi_prj_stand.xml"};
const QString kAnsiCodePageKey = QStringLiteral("AnsiCodePage");
constexpr unsigned kDefaultAnsiCodePage = 1252;
// Code page numbers are 16-bit.
constexpr unsigned kMaxCodePage = 0xFFFF;

// The page a profile value names: decimal digits only, blanks around them allowed, at most
// kMaxCodePage. A sign, a blank among the digits or a larger number names none; a larger number
// must not wrap round to a page it does not name.
std::optional<unsigned> ProfileCodePage(const QString& value)
{
    const QString digits = value.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    unsigned page = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        page = page * 10 + (c.unicode() - u'0');
        if (page > kMaxCodePage)
            return std::nullopt;
    }
    return page;
}

// The value as the profile holds it, for a message: a value with commas is read as a list,
// whose items come back parted as they are usually written.
QString ProfileText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

CMoxApp::CMoxApp(int& argc, char** argv) : QApplication(argc, argv), m_recentFiles(kRecentFileCount) {}

CMoxApp::~CMoxApp()
{
    // The window's views refer to the document; the window goes first.
    m_frame.reset();
    m_doc.reset();
}

CMoxApp* CMoxApp::Instance() { return qobject_cast<CMoxApp*>(QCoreApplication::instance()); }

void CMoxApp::SetCodeGenerator(ICodeGenerator* generator)
{
    // Kept so that InitInstance hands it to a document made later; the pointer is not owned.
    m_codeGenerator = generator;
    if (m_doc)
        m_doc->SetCodeGenerator(generator);
}

void CMoxApp::ReadProfile()
{
    LoadAnsiCodePage();
    m_recentFiles.ReadList();
}

void CMoxApp::LoadAnsiCodePage()
{
    // A missing key gives the default page, without a message.
    const QVariant value = QSettings().value(kAnsiCodePageKey, kDefaultAnsiCodePage);
    const QString text = ProfileText(value);
    const std::optional<unsigned> codePage = ProfileCodePage(text);
    // A page parsed correctly but refused by SetAnsiCodePage also falls through to the default and
    // the message.
    if (codePage && SetAnsiCodePage(*codePage))
        return;
    // A page whose bytes are all ASCII would make files the loader takes for UTF-8.
    SetAnsiCodePage(kDefaultAnsiCodePage);
    ShowMessage(QStringLiteral("The ANSI code page \"%1\" in the profile (AnsiCodePage) cannot be used: it must be "
                               "the number (digits only, at most %2) of a code page this system converts that "
                               "writes ASCII as itself and every other character with bytes from 0x80 up. Code "
                               "page %3 is used instead.")
                    .arg(text, QString::number(kMaxCodePage), QString::number(kDefaultAnsiCodePage)));
}

// Stops at the first template that FindTemplateFile cannot find (empty path) or that cannot be
// read, with a message naming it.
bool CMoxApp::CheckTemplateFiles(const CMoxDoc& doc)
{
    for (const char* name : kTemplateFiles) {
        const QString fileName = QString::fromLatin1(name);
        const QString path = doc.FindTemplateFile(fileName);
        if (path.isEmpty()) {
            ShowMessage(QStringLiteral("The template file \"%1\" is missing; reinstall Zorvane LCD.").arg(fileName));
            return false;
        }
        if (!QFileInfo(path).isReadable()) {
            ShowMessage(QStringLiteral("The template file \"%1\" cannot be read.").arg(path));
            return false;
        }
    }
    return true;
}

bool CMoxApp::InitInstance(const QStringList& args)
{
    // Set before ReadProfile, since a default QSettings finds its profile through the organisation
    // and application names.
    setOrganizationName(QString::fromLatin1(kOrganisation));
    setApplicationName(QString::fromLatin1(kAppTitle));
    ReadProfile();

    m_doc = std::make_unique<CMoxDoc>();
    // The generator is on the document before any project is loaded.
    m_doc->SetCodeGenerator(m_codeGenerator);
    if (!CheckTemplateFiles(*m_doc))
        return false;

    m_frame = std::make_unique<CMainFrame>(*m_doc);
    // Views hear the document in this order: left, then right.
    m_doc->AddObserver(m_frame->LeftView());
    m_doc->AddObserver(m_frame->RightView());
    ConnectCommands();
    // The menu shows the list ReadProfile read before the window appears.
    m_frame->UpdateRecentFileMenu(m_recentFiles);

    // When neither a new project nor the given file can be started, the window is never shown.
    const bool started = args.isEmpty() ? NewDocument() : OpenDocumentFile(args.first());
    if (!started)
        return false;
    // A new window takes three quarters of the screen, as desktop programs do by default.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_frame->resize(screen->availableSize() * 3 / 4);
    m_frame->show();
    return true;
}

// ID_GENERATE_CODE and ID_GENERATE_C both run OnGenerateCode. Each of the kRecentFileCount slots
// gets a handler even when fewer files are listed; OnOpenRecentFile ignores an empty slot. The
// close guard commits open edits, then asks about saving; false keeps the window open.
void CMoxApp::ConnectCommands()
{
    const struct
    {
        int id;
        void (CMoxApp::*handler)();
    } commands[] = {
        {ID_FILE_NEW, &CMoxApp::OnFileNew},           {ID_FILE_OPEN, &CMoxApp::OnFileOpen},
        {ID_FILE_SAVE, &CMoxApp::OnFileSave},         {ID_FILE_SAVE_AS, &CMoxApp::OnFileSaveAs},
        {ID_GENERATE_CODE, &CMoxApp::OnGenerateCode}, {ID_GENERATE_C, &CMoxApp::OnGenerateCode},
        {ID_APP_ABOUT, &CMoxApp::OnAppAbout},         {ID_APP_EXIT, &CMoxApp::OnAppExit},
    };
    for (const auto& command : commands)
        m_frame->SetCommandHandler(command.id, [this, handler = command.handler] { (this->*handler)(); });
    for (int i = 0; i < kRecentFileCount; ++i)
        m_frame->SetCommandHandler(ID_FILE_MRU_FILE1 + i, [this, i] { OnOpenRecentFile(i); });
    m_frame->SetCloseGuard([this] {
        EndPendingEdits();
        return SaveModified();
    });
}

void CMoxApp::EndPendingEdits()
{
    // The refusal code of CommitOpenEdits is not used: the command goes on either way.
    if (m_frame)
        CommitOpenEdits(m_frame.get());
}

QString CMoxApp::DocumentTitle() const
{
    const QString path = m_doc ? m_doc->GetPathName() : QString();
    // An unsaved project shows kNewDocTitle; a saved one shows its file name without folders, as
    // "demo.xml" for "/p/demo.xml".
    return path.isEmpty() ? QString::fromLatin1(kNewDocTitle) : QFileInfo(path).fileName();
}

QString CMoxApp::WindowTitle() const
{
    return QStringLiteral("%1 - %2").arg(DocumentTitle(), QString::fromLatin1(kAppTitle));
}

// The title comes first, then the left view and then the right view rebuild from the loaded
// document.
void CMoxApp::OnDocumentLoaded()
{
    m_frame->setWindowTitle(WindowTitle());
    m_frame->LeftView()->OnInitialUpdate();
    m_frame->RightView()->OnInitialUpdate();
}

// Yes saves to the project's path; with no path, the save dialog proposes the title plus the
// default suffix, and cancelling it counts as cancelling the question. The result is that of
// DoSave.
bool CMoxApp::SaveModified()
{
    if (!m_doc->IsModified())
        return true;
    const QString question = QStringLiteral("Save changes to %1?").arg(DocumentTitle());
    switch (MessageSink().Show(question, MessageButtons::YesNoCancel)) {
    case MessageAnswer::Cancel: return false;
    case MessageAnswer::No: return true;
    default: break;
    }
    const QString path = m_doc->GetPathName();
    if (path.isEmpty()) {
        QString chosen = DocumentTitle() + QLatin1Char('.') + QString::fromLatin1(kDefaultSuffix);
        if (!Choosers().GetSaveFileName(m_frame.get(), chosen))
            return false;
        return DoSave(chosen);
    }
    return DoSave(path);
}

void CMoxApp::OnFileNew()
{
    EndPendingEdits();
    if (SaveModified())
        NewDocument();
}

bool CMoxApp::NewDocument()
{
    if (!m_doc->OnNewDocument())
        return false;
    OnDocumentLoaded();
    return true;
}

void CMoxApp::OnFileOpen()
{
    EndPendingEdits();
    QString path;
    if (!Choosers().GetOpenFileName(m_frame.get(), path))
        return;
    OpenDocumentFile(path);
}

bool CMoxApp::OpenDocumentFile(const QString& path)
{
    EndPendingEdits();
    // Before the window exists there is nothing to ask about.
    if (m_frame && !SaveModified())
        return false;
    // The document keeps the loaded project when the file cannot be read.
    if (!m_doc->OnOpenDocument(path))
        return false;
    AddToRecentFileList(path);
    OnDocumentLoaded();
    return true;
}

// An index past the list gives an empty path and does nothing. A file that no longer opens is
// dropped from the list, which is written and shown again.
void CMoxApp::OnOpenRecentFile(int index)
{
    const QString path = m_recentFiles.Files().value(index);
    if (path.isEmpty())
        return;
    EndPendingEdits();
    if (!SaveModified())
        return;
    if (!m_doc->OnOpenDocument(path)) {
        m_recentFiles.Remove(index);
        m_recentFiles.WriteList();
        m_frame->UpdateRecentFileMenu(m_recentFiles);
        return;
    }
    AddToRecentFileList(path);
    OnDocumentLoaded();
}

// On failure nothing else changes; on success the path joins the recent list and the title follows
// a new name from Save As.
bool CMoxApp::DoSave(const QString& path)
{
    if (!m_doc->OnSaveDocument(path))
        return false;
    AddToRecentFileList(path);
    m_frame->setWindowTitle(WindowTitle());
    return true;
}

void CMoxApp::OnFileSave()
{
    EndPendingEdits();
    if (m_doc->GetPathName().isEmpty())
        return OnFileSaveAs();
    DoSave(m_doc->GetPathName());
}

void CMoxApp::OnFileSaveAs()
{
    EndPendingEdits();
    // The dialog starts from the current path, or for an unsaved project from the title plus the
    // default suffix.
    QString path = m_doc->GetPathName();
    if (path.isEmpty())
        path = DocumentTitle() + QLatin1Char('.') + QString::fromLatin1(kDefaultSuffix);
    if (Choosers().GetSaveFileName(m_frame.get(), path))
        DoSave(path);
}

void CMoxApp::AddToRecentFileList(const QString& path)
{
    m_recentFiles.Add(path);
    m_recentFiles.WriteList();
    if (m_frame)
        m_frame->UpdateRecentFileMenu(m_recentFiles);
}

void CMoxApp::OnGenerateCode()
{
    EndPendingEdits();
    m_doc->OnGenerateCode();
}

void CMoxApp::OnAppAbout()
{
    CAboutDlg about(m_frame.get());
    Choosers().RunModal(about);
}

void CMoxApp::OnAppExit()
{
    if (m_frame)
        m_frame->close();
}
