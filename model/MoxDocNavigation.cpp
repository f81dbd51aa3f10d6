// Navigation state of the left pane and the hints sent to the views.
#include "model/MoxDoc.h"

#include <algorithm>
#include <utility>

namespace {

// The hint sent when each tab becomes active, indexed by tab mode.
constexpr int kTabHints[] = {HINT_TAB_CONFIGURE, HINT_TAB_APPLICATION, HINT_TAB_RESOURCE, HINT_TAB_EVENT_ACTION};

// The grid hint of each tab, indexed by tab mode.
constexpr int kGridHints[] = {HINT_GRID_CONFIGURE, HINT_GRID_APPLICATION, HINT_GRID_RESOURCE, HINT_GRID_EVENT_ACTION};

// Guards every index into kTabHints and kGridHints. These indexes stay in bounds only if the tab
// constants run consecutively from TAB_CONFIGURE at 0, in the arrays' order.
bool IsTab(int tab) { return tab >= TAB_CONFIGURE && tab <= TAB_EVENT_ACTION; }

// An empty path gives an empty name rather than failing.
QString LastItem(const QStringList& path) { return path.isEmpty() ? QString() : path.last(); }

} // namespace

// The tab hint is sent even when the tab is already active; an out-of-range tab changes nothing
// and sends nothing.
bool CMoxDoc::SetTabMode(int tab)
{
    if (!IsTab(tab))
        return false;
    m_tabMode = tab;
    SendHint(kTabHints[tab], nullptr);
    return true;
}

// An empty path is refused, so these setters never clear a selection. An equal path is refused as
// well, so no hint goes out when nothing changes.
bool CMoxDoc::CopyPathIfChanged(const QStringList& src, QStringList& dest)
{
    if (src.isEmpty() || StringArraysEqual(src, dest))
        return false;
    dest = src;
    return true;
}

bool CMoxDoc::SetAppSelection(const QStringList& path, bool fromPreview)
{
    if (!CopyPathIfChanged(path, m_appSelPath))
        return false;
    NotifyAppSelection(fromPreview);
    return true;
}

bool CMoxDoc::SetResSelection(const QStringList& path)
{
    if (!CopyPathIfChanged(path, m_resSelPath))
        return false;
    NotifyResSelection();
    return true;
}

bool CMoxDoc::SetEventSelection(const QStringList& path)
{
    if (!CopyPathIfChanged(path, m_eventSelPath))
        return false;
    NotifyEventSelection();
    return true;
}

// Paths end in a type and then a name, so {"a", "b", "c"} gives type "b"; a path of one item has
// no type.
QString CMoxDoc::SelectedTypeOf(const QStringList& path) const
{
    return path.size() > 1 ? path[path.size() - 2] : QString();
}

QString CMoxDoc::GetAppSelType() const { return SelectedTypeOf(m_appSelPath); }
QString CMoxDoc::GetResSelType() const { return SelectedTypeOf(m_resSelPath); }
QString CMoxDoc::GetEventSelType() const { return SelectedTypeOf(m_eventSelPath); }
QString CMoxDoc::GetAppSelName() const { return LastItem(m_appSelPath); }
QString CMoxDoc::GetResSelName() const { return LastItem(m_resSelPath); }
QString CMoxDoc::GetEventSelName() const { return LastItem(m_eventSelPath); }

// The branch is the fourth item, and only on a path that starts "proj", "proj". The page name
// below needs no such prefix, only six items.
QString CMoxDoc::GetAppSelBranchName() const
{
    if (m_appSelPath.size() > 3 && m_appSelPath[0] == QLatin1String("proj") && m_appSelPath[1] == QLatin1String("proj"))
        return m_appSelPath[3];
    return QString();
}

QString CMoxDoc::GetAppSelPageName() const { return m_appSelPath.size() > 5 ? m_appSelPath[5] : QString(); }

// Only the three tree tabs keep a path; the configure tab and any other mode give null.
const QStringList* CMoxDoc::ActiveSelPath() const
{
    switch (m_tabMode) {
    case TAB_APPLICATION: return &m_appSelPath;
    case TAB_RESOURCE: return &m_resSelPath;
    case TAB_EVENT_ACTION: return &m_eventSelPath;
    default: return nullptr;
    }
}

QStringList* CMoxDoc::ActiveSelPath() { return const_cast<QStringList*>(std::as_const(*this).ActiveSelPath()); }

// On the configure tab the section stands as the name, with an empty type. Returns false only when
// no tab path is active.
bool CMoxDoc::GetCurrentSelection(QString& type, QString& name) const
{
    type.clear();
    name.clear();
    if (m_tabMode == TAB_CONFIGURE) {
        name = m_configSection;
        return true;
    }
    const QStringList* path = ActiveSelPath();
    if (!path)
        return false;
    type = SelectedTypeOf(*path);
    name = LastItem(*path);
    return true;
}

// Overwrites the last two items in place, keeping the rest of the path, and sends no hint. A path
// shorter than two items is refused.
bool CMoxDoc::SetCurrentSelection(const QString& type, const QString& name)
{
    QStringList* path = ActiveSelPath();
    if (type.isEmpty() || name.isEmpty() || !path || path->size() < 2)
        return false;
    (*path)[path->size() - 2] = type;
    (*path)[path->size() - 1] = name;
    return true;
}

// Renames only when the active selection is exactly this type and old name; otherwise nothing
// changes.
bool CMoxDoc::RenameSelection(const QString& type, const QString& oldName, const QString& newName)
{
    QString selType, selName;
    if (!GetCurrentSelection(selType, selName) || selType != type || selName != oldName)
        return false;
    return SetCurrentSelection(type, newName);
}

// Only a change is stored and hinted; an empty section is accepted.
bool CMoxDoc::SetConfigSection(const QString& section)
{
    if (section == m_configSection)
        return false;
    m_configSection = section;
    SendHint(HINT_CONFIG_SECTION, nullptr);
    return true;
}

// Each tree tab keeps its own copied element, so copying on one tab leaves the others untouched.
// On the configure tab nothing is kept, and the getters below give empty text there.
void CMoxDoc::SetCopiedElement(const QString& type, const QString& name)
{
    switch (m_tabMode) {
    case TAB_APPLICATION:
        m_appCopiedType = type;
        m_appCopiedName = name;
        break;
    case TAB_RESOURCE:
        m_resCopiedType = type;
        m_resCopiedName = name;
        break;
    case TAB_EVENT_ACTION:
        m_eventCopiedType = type;
        m_eventCopiedName = name;
        break;
    default: break;
    }
}

QString CMoxDoc::GetCopiedElementType() const
{
    switch (m_tabMode) {
    case TAB_APPLICATION: return m_appCopiedType;
    case TAB_RESOURCE: return m_resCopiedType;
    case TAB_EVENT_ACTION: return m_eventCopiedType;
    default: return QString();
    }
}

QString CMoxDoc::GetCopiedElementName() const
{
    switch (m_tabMode) {
    case TAB_APPLICATION: return m_appCopiedName;
    case TAB_RESOURCE: return m_resCopiedName;
    case TAB_EVENT_ACTION: return m_eventCopiedName;
    default: return QString();
    }
}

// --- Hints

void CMoxDoc::AddObserver(IDocObserver* observer)
{
    // Null observers and observers already registered are ignored, so each observer gets a hint at
    // most once.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMoxDoc::RemoveObserver(IDocObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CMoxDoc::SendHint(int hint, const QStringList* payload)
{
    // A view may register or unregister views while it handles a hint; those registered
    // when the hint was sent get it unless they were removed meanwhile.
    const std::vector<IDocObserver*> observers = m_observers;
    // The copy fixes who is asked. The find skips any observer removed meanwhile, and an observer
    // added meanwhile waits for the next hint.
    for (IDocObserver* observer : observers)
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            observer->OnDocumentHint(hint, payload);
}

void CMoxDoc::SendHintWithEmptyItem(int hint)
{
    // Sends one empty item, which observers can tell apart from a null payload or an empty list.
    const QStringList payload{QString()};
    SendHint(hint, &payload);
}

void CMoxDoc::SendGridHint(int hint)
{
    // Only hints from HINT_GRID_APPLICATION to HINT_GRID_EVENT_ACTION are sent, each with an empty
    // list rather than null.
    if (hint < HINT_GRID_APPLICATION || hint > HINT_GRID_EVENT_ACTION)
        return;
    const QStringList payload;
    SendHint(hint, &payload);
}

// A mode outside the four tabs falls back to the configure grid hint.
void CMoxDoc::RefreshPropertyGrid() { SendGridHint(IsTab(m_tabMode) ? kGridHints[m_tabMode] : HINT_GRID_CONFIGURE); }

namespace {

// The braced lists below become temporaries that live only until SendHint returns, so observers
// must not keep the payload pointer.
void SendList(CMoxDoc& doc, int hint, const QStringList& payload) { doc.SendHint(hint, &payload); }

} // namespace

void CMoxDoc::NotifyDocumentReset() { SendList(*this, HINT_DOCUMENT_RESET, {}); }

// Payload: the old name, then the new name.
void CMoxDoc::NotifyNameChanged(const QString& oldName, const QString& newName)
{
    SendList(*this, HINT_NAME_CHANGED, {oldName, newName});
}

void CMoxDoc::NotifyPropertyChanged() { SendList(*this, HINT_PROPERTY_CHANGED, {}); }

void CMoxDoc::NotifyElementDeleted(const QString& type, const QString& name)
{
    SendList(*this, HINT_ELEMENT_DELETED, {type, name});
}

// Payload order: parent type, parent name, anchor name, moved name.
void CMoxDoc::NotifyElementMoved(const QString& parentType, const QString& parentName, const QString& anchorName,
                                 const QString& movedName)
{
    SendList(*this, HINT_ELEMENT_MOVED, {parentType, parentName, anchorName, movedName});
}

void CMoxDoc::NotifyElementLinked(const QString& parentType, const QString& parentName, const QString& type,
                                  const QString& name)
{
    SendList(*this, HINT_ELEMENT_LINKED, {parentType, parentName, type, name});
}

// The flag travels as the text "true" or "false", the only item of the payload.
void CMoxDoc::NotifyAppSelection(bool fromPreview)
{
    SendList(*this, HINT_APP_SELECTION, {fromPreview ? QStringLiteral("true") : QStringLiteral("false")});
}

// Unlike the app selection, these carry no flag, only one empty item.
void CMoxDoc::NotifyResSelection() { SendHintWithEmptyItem(HINT_RES_SELECTION); }
void CMoxDoc::NotifyEventSelection() { SendHintWithEmptyItem(HINT_EVENT_SELECTION); }
void CMoxDoc::NotifyRunStarted() { SendList(*this, HINT_RUN_STARTED, {}); }
void CMoxDoc::NotifyRunStopped() { SendList(*this, HINT_RUN_STOPPED, {}); }
void CMoxDoc::NotifyRunPaused() { SendList(*this, HINT_RUN_PAUSED, {}); }
void CMoxDoc::NotifyRunResumed() { SendList(*this, HINT_RUN_RESUMED, {}); }
