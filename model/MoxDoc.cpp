#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/ActionManager.h"
#include "model/NamedFont.h"
#include "platform/FileAccess.h"
#include "platform/MessageSink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef ZL_INSTALL_DATADIR
#define ZL_INSTALL_DATADIR "/usr/share/zorvane-lcd"
#endif

namespace {

const QString kTemplatesFile = QStringLiteral("xmlBaseElement.xml");
const QString kStandardProjectFile = QStringLiteral("hmi_prj_stand.xml");

void ShowTemplatesMissing()
{
    ShowMessage(QStringLiteral("Cannot load the element templates \"%1\".").arg(kTemplatesFile));
}

// The tag of the document's root element; "" when it has none.
QString RootTag(CIndexedXml& store)
{
    const int32_t parent = store.GetParentPos(), current = store.GetCurrentPos(), child = store.GetChildPos();
    store.SetPositions(0, 0, 0);
    const QString tag = store.NextElement() ? store.GetTag() : QString();
    store.SetPositions(parent, current, child);
    return tag;
}

// Loads a project file into store; a file that is not a well-formed project is refused.
bool LoadProjectFile(CIndexedXml& store, const QString& path)
{
    return !path.isEmpty() && store.LoadFile(path) && RootTag(store) == kProjectRoot;
}

// An encoding of the project as the user knows it: the ANSI page by its number where the load
// read the text through it (for no declared encoding, or one this system does not know).
QString EncodingName(const QString& encoding, const std::optional<CFileReading>& reading)
{
    if (!reading || reading->ansiPage == 0 || encoding != reading->encoding)
        return QStringLiteral("the encoding %1").arg(encoding);
    const QString page = QStringLiteral("the ANSI code page %1 (AnsiCodePage in the profile)").arg(reading->ansiPage);
    return encoding.isEmpty()
        ? page
        : page + QStringLiteral(", which stands for the declared encoding \"%1\" it does not know,").arg(encoding);
}

// What an open could not read of a project's bytes: the text holds U+FFFD there, and a save
// writes that character instead of the bytes. Empty when the file was read whole.
QString UnreadBytesMessage(const QString& path, const std::optional<CFileReading>& reading)
{
    if (!reading || reading->unread.bytes == 0)
        return QString();
    const CFileReading::CUnread& unread = reading->unread;
    const QString count = unread.bytes == 1 ? QStringLiteral("1 of its bytes, at")
                                            : QStringLiteral("%1 of its bytes, the first at").arg(unread.bytes);
    return QStringLiteral("The project \"%1\" opened, but %2 cannot read %3 byte offset %4 (line %5). The project "
                          "shows the replacement character \uFFFD there, and a save writes that character in place "
                          "of those bytes.")
        .arg(path, EncodingName(reading->encoding, reading), count, QString::number(unread.offset),
             QString::number(unread.line));
}

} // namespace

CMoxDoc::CMoxDoc() { Init(); }

CMoxDoc::~CMoxDoc() = default;

void CMoxDoc::Init()
{
    m_treeRebuilding = 0;
    m_wasRenamed = 0;
    m_editError = 0;
    m_errorName.clear();
    m_templatesLoaded = false;
    m_tabMode = TAB_CONFIGURE;
    m_projectLoaded = false;
    m_configSection.clear();
    m_appCopiedName.clear();
    m_appCopiedType.clear();
    m_appSelPath.clear();
    m_resCopiedName.clear();
    m_resCopiedType.clear();
    m_resSelPath.clear();
    m_eventCopiedName.clear();
    m_eventCopiedType.clear();
    m_eventSelPath.clear();
    m_linePrefix.clear();
    m_actionManager.reset();
    m_actionManager = std::make_unique<CActionManager>(this);
    m_mode = MODE_EDIT;
    ClearFonts();
}

void CMoxDoc::Reset()
{
    // The stores are left as they are; the templates-loaded flag goes with the template store.
    const bool templatesLoaded = m_templatesLoaded;
    Init();
    m_templatesLoaded = templatesLoaded;
}

QString CMoxDoc::FindTemplateFile(const QString& fileName) const
{
    const QStringList folders = m_templateFolder.isEmpty()
        ? QStringList{QCoreApplication::applicationDirPath(), QStringLiteral(ZL_INSTALL_DATADIR)}
        : QStringList{m_templateFolder};
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

bool CMoxDoc::OnNewDocument()
{
    // Both files are loaded before anything changes, so a failed New keeps the open project
    // and its views.
    const QString templatesPath = FindTemplateFile(kTemplatesFile);
    const QString standardPath = FindTemplateFile(kStandardProjectFile);
    CIndexedXml templates;
    CIndexedXml project;
    if (templatesPath.isEmpty() || !templates.LoadFile(templatesPath)) {
        ShowTemplatesMissing();
        return false;
    }
    if (!LoadProjectFile(project, standardPath)) {
        ShowMessage(QStringLiteral("Cannot load the standard project \"%1\".").arg(kStandardProjectFile));
        return false;
    }

    NotifyDocumentReset();
    Reset();
    m_xmlTemplates.CopyFrom(templates);
    m_templatesLoaded = true;
    m_xmlProject.CopyFrom(project);
    m_projectLoaded = true;
    LoadFonts(QString());
    m_pathName.clear();
    m_modified = false;
    return true;
}

bool CMoxDoc::OnOpenDocument(const QString& path)
{
    // Asked before the load, so that a pipe or device is refused without waiting on it.
    QString why = UnreadableFileReason(path);
    CIndexedXml project;
    if (why.isEmpty() && !LoadProjectFile(project, path))
        why = QStringLiteral("is not a readable project file");
    if (!why.isEmpty()) {
        ShowMessage(QStringLiteral("Cannot open \"%1\": it %2.").arg(path, why));
        return false;
    }
    // A program started with a project file has no templates yet; elements added later need them.
    CIndexedXml templates;
    bool loadTemplates = !m_templatesLoaded;
    if (loadTemplates) {
        const QString templatesPath = FindTemplateFile(kTemplatesFile);
        loadTemplates = !templatesPath.isEmpty() && templates.LoadFile(templatesPath);
        // The project opens all the same, but every element added later would fail: say why now.
        if (!loadTemplates)
            ShowTemplatesMissing();
    }

    Reset();
    m_xmlProject.CopyFrom(project);
    if (loadTemplates) {
        m_xmlTemplates.CopyFrom(templates);
        m_templatesLoaded = true;
    }
    LoadFonts(QString());
    m_pathName = path;
    m_modified = false;
    // The project opens all the same; what it lost is said before anything is saved over it.
    if (const QString unread = UnreadBytesMessage(path, project.GetFileReading()); !unread.isEmpty())
        ShowMessage(unread);
    return true;
}

namespace {
// Where the character of a refused save lies (entry: the log entry of the refusal): the property
// of a project element (entity, type, name, attr, property), or else the element whose markup
// holds it. A property whose title cannot be shown (none, or broken text) goes by its key.
QString RefusedPlace(CMoxDoc& doc, const CIndexedXml& project, const char16_t* entry, const QString& element)
{
    const QString& log = project.GetResultText();
    const std::vector<int32_t> path =
        project.GetElementsAt(ReadLogAttribute(log, entry, u"offset").value_or(QString()).toInt());
    if (path.size() < 6 || project.GetTagAt(path[1]) != kEntity || project.GetTagAt(path[4]) != kAttr)
        return QStringLiteral("the element \"%1\"").arg(element);
    const QString type = project.GetTagAt(path[2]);
    const QString name = project.GetTagAt(path[3]);
    const QString key = project.GetTagAt(path[5]);
    const QString title = doc.GetElementProperty(type, name, key, kTitle);
    const bool shown = !title.isEmpty() && QStringView(title).isValidUtf16();
    return QStringLiteral("the property \"%1\" of the %2 \"%3\"").arg(shown ? title : key, type, name);
}

// The encoding a refused save tried, named as its log entry names it.
QString RefusedEncoding(const CIndexedXml& project, const char16_t* entry)
{
    return EncodingName(ReadLogAttribute(project.GetResultText(), entry, u"encoding").value_or(QString()),
                        project.GetFileReading());
}

// What the engine's log of a failed save tells: text or markup the file's encoding cannot hold,
// or the system's reason.
QString SaveFailureMessage(CMoxDoc& doc, const CIndexedXml& project, const QString& path)
{
    const QString& log = project.GetResultText();
    const QString message = QStringLiteral("Cannot save the project to \"%1\"").arg(path);
    if (const auto element = ReadLogAttribute(log, u"broken_character", u"tagname"))
        return message + QStringLiteral(": ") + RefusedPlace(doc, project, u"broken_character", *element)
            + QStringLiteral(" holds a broken character (half of a surrogate pair, as pasted broken text leaves), "
                             "which the file's encoding cannot hold. Retype that text.");
    if (const auto element = ReadLogAttribute(log, u"unencodable_character", u"tagname"))
        return message + QStringLiteral(": ") + RefusedPlace(doc, project, u"unencodable_character", *element)
            + QStringLiteral(" holds a character that %1 cannot hold, not even as a character reference.")
                  .arg(RefusedEncoding(project, u"unencodable_character"));
    if (const auto element = ReadLogAttribute(log, u"unencodable_markup", u"tagname"))
        return message
            + QStringLiteral(": %1 cannot hold the name or markup of the element \"%2\".")
                  .arg(RefusedEncoding(project, u"unencodable_markup"), *element);
    const QString reason = ReadLogAttribute(log, u"file_error", u"msg").value_or(QString());
    return message + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + u'.');
}
} // namespace

bool CMoxDoc::OnSaveDocument(const QString& path)
{
    // The project holds the run's changes until the run ends; saving them would keep them.
    if (m_mode != MODE_EDIT) {
        ShowMessage(QStringLiteral("Stop the run before saving the project."));
        return false;
    }
    if (!m_xmlProject.SaveFile(path)) {
        ShowMessage(SaveFailureMessage(*this, m_xmlProject, path));
        return false;
    }
    m_pathName = path;
    m_modified = false;
    return true;
}

void CMoxDoc::SetMode(int mode)
{
    if (mode != MODE_RUNNING && mode != MODE_EDIT && mode != MODE_PAUSED)
        return;
    // Entering a run from editing keeps the project; leaving a run puts it back.
    if (m_mode == MODE_EDIT && mode != MODE_EDIT)
        m_xmlBackup.CopyFrom(m_xmlProject);
    else if (mode == MODE_EDIT && (m_mode == MODE_RUNNING || m_mode == MODE_PAUSED))
        m_xmlProject.CopyFrom(m_xmlBackup);
    m_mode = mode;
}
