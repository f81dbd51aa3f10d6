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

// How a refusal names markup that takes no character reference, by the kind its log entry gives
// ("type"); %1 stands for the element whose markup it is.
struct CMarkupPlace
{
    const char16_t* kind;
    const char16_t* place;
};

// clang-format off
constexpr CMarkupPlace kMarkupPlaces[] = {
    {u"element_name", u"the name of the element \"%1\""},
    {u"start_tag", u"the start tag of the element \"%1\""},
    {u"end_tag", u"the end tag of the element \"%1\""},
    {u"comment", u"a comment"},
    {u"processing_instruction", u"a processing instruction"},
    {u"cdata_section", u"a CDATA section"},
    {u"document_type", u"the document type declaration"},
    {u"markup", u"broken markup in the element \"%1\""},
};
// clang-format on

// Where the character of a refused save lies (entry: the log entry of the refusal in log): markup
// that takes no reference, with its line; else the property of a project element (entity, type,
// name, attr, property), or the element whose markup holds it. A property whose title cannot be
// shown (none, or broken text) goes by its key.
QString RefusedPlace(CMoxDoc& doc, const CIndexedXml& project, const QString& log, const char16_t* entry,
                     const QString& element)
{
    const int offset = ReadLogAttribute(log, entry, u"offset").value_or(QString()).toInt();
    const QString kind = ReadLogAttribute(log, entry, u"type").value_or(QString());
    for (const CMarkupPlace& row : kMarkupPlaces)
        if (kind == QStringView(row.kind))
            return QString::fromUtf16(row.place).replace(QStringLiteral("%1"), element)
                + QStringLiteral(" at line %1").arg(LineAt(project.GetDocumentText(), offset));
    const std::vector<int32_t> path = project.GetElementsAt(offset);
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
QString RefusedEncoding(const CIndexedXml& project, const QString& log, const char16_t* entry)
{
    return EncodingName(ReadLogAttribute(log, entry, u"encoding").value_or(QString()), project.GetFileReading());
}

// Why a save of the project was refused, from the save's log, as the end of a sentence that names
// the save: ": " and text or markup the file's encoding cannot hold, or the system's reason; "."
// where the log names none.
QString SaveRefusal(CMoxDoc& doc, const CIndexedXml& project, const QString& log)
{
    if (const auto element = ReadLogAttribute(log, u"broken_character", u"tagname"))
        return QStringLiteral(": ") + RefusedPlace(doc, project, log, u"broken_character", *element)
            + QStringLiteral(" holds a broken character (half of a surrogate pair, as pasted broken text leaves), "
                             "which the file's encoding cannot hold. Retype that text.");
    if (const auto element = ReadLogAttribute(log, u"unencodable_character", u"tagname"))
        return QStringLiteral(": ") + RefusedPlace(doc, project, log, u"unencodable_character", *element)
            + QStringLiteral(" holds a character that %1 cannot hold, not even as a character reference.")
                  .arg(RefusedEncoding(project, log, u"unencodable_character"));
    if (const auto element = ReadLogAttribute(log, u"unencodable_markup", u"tagname"))
        return QStringLiteral(": ") + RefusedPlace(doc, project, log, u"unencodable_markup", *element)
            + QStringLiteral(" holds a character that %1 cannot hold, and no character reference can stand there.")
                  .arg(RefusedEncoding(project, log, u"unencodable_markup"));
    const QString reason = ReadLogAttribute(log, u"file_error", u"msg").value_or(QString());
    return reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + u'.';
}

// The bytes of a 16- or 32-bit unit that the end of the file cuts: the text leaves them out.
QString PartialUnitSentence(int64_t bytes, int unitSize, bool saves)
{
    const QString unit = QString::number(unitSize * 8);
    const QString sentence = bytes == 1
        ? QStringLiteral(" The last byte makes no whole %1-bit unit: the project ends before it").arg(unit)
        : QStringLiteral(" The last %1 bytes make no whole %2-bit unit: the project ends before them")
              .arg(QString::number(bytes), unit);
    if (!saves)
        return sentence + u'.';
    return sentence
        + (bytes == 1 ? QStringLiteral(", and a save leaves it out.")
                      : QStringLiteral(", and a save leaves them out."));
}

// What an open could not read of a project's bytes, and what a save then does, as the save's own
// checks find: the text holds U+FFFD there (but for a part of a unit at the end, which it leaves
// out), and a save writes that character in place of those bytes, or is refused. Empty when the
// file was read whole.
QString UnreadBytesMessage(CMoxDoc& doc, const CIndexedXml& project, const QString& path)
{
    const std::optional<CFileReading>& reading = project.GetFileReading();
    if (!reading || reading->unread.bytes == 0)
        return QString();
    const CFileReading::CUnread& unread = reading->unread;
    QString refusalLog;
    const bool saves = project.CheckSave(refusalLog);
    const QString count = unread.bytes == 1 ? QStringLiteral("1 of its bytes, at")
                                            : QStringLiteral("%1 of its bytes, the first at").arg(unread.bytes);
    QString message = QStringLiteral("The project \"%1\" opened, but %2 cannot read %3 byte offset %4 (line %5).")
                          .arg(path, EncodingName(reading->encoding, reading), count, QString::number(unread.offset),
                               QString::number(unread.line));
    if (unread.partialUnit > 0)
        message += PartialUnitSentence(unread.partialUnit, reading->unitSize, saves);
    const QString refusal = saves ? QString() : SaveRefusal(doc, project, refusalLog);
    if (unread.bytes > unread.partialUnit) {
        message += unread.partialUnit > 0
            ? QStringLiteral(" The project shows the replacement character \uFFFD in place of the others")
            : QStringLiteral(" The project shows the replacement character \uFFFD there");
        if (!saves)
            message += QStringLiteral(", but a save will be refused") + refusal;
        else if (unread.partialUnit > 0)
            message += QStringLiteral(", and a save writes that character there.");
        else
            message += QStringLiteral(", and a save writes that character in place of those bytes.");
    } else if (!saves) {
        message += QStringLiteral(" A save will be refused") + refusal;
    }
    return message;
}

// What the log of a failed save tells.
QString SaveFailureMessage(CMoxDoc& doc, const CIndexedXml& project, const QString& path)
{
    return QStringLiteral("Cannot save the project to \"%1\"").arg(path)
        + SaveRefusal(doc, project, project.GetResultText());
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
    if (const QString unread = UnreadBytesMessage(*this, m_xmlProject, path); !unread.isEmpty())
        ShowMessage(unread);
    return true;
}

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
