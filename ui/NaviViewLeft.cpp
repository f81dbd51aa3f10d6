/*
 * Builds and drives the left navigation pane: a tab widget holding a configuration page and three
 * tree pages, all rebuilt from scratch by OnInitialUpdate. Tab switches and document hints go
 * through ShowPage, RefreshTree and RefreshPropertyGrid, which find the page for the document's
 * current tab mode. A tree-changing hint marks the trees of tabs not on screen as stale, and
 * ShowPage rebuilds each one when it is next shown. The tab widget's signals are blocked while
 * pages are added, removed or the index is set from code, so OnSelchangeTab does not run for those
 * changes.
 */
#include "ui/NaviViewLeft.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "ui/ConfigurePage.h"
#include "ui/GridEdits.h"
#include "ui/TreePage.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Pairs a configuration section key with the help text shown on the configuration page.
struct CConfigHelp
{
    const char* section;
    const char* help;
};

constexpr CConfigHelp kConfigHelp[] = {
    {"directories", "Select a Direct"},
    {"Target_CPU", "Select Target CPU"},
    {"RTOS", "RTOS Setting"},
    {"screen_driver", "Screen Setting"},
    {"Color_Depth", "Color Depth Setting"},
    {"input_output", "Input/Output Setting"},
    {"image_conversion", "Bitmap Format"},
    {"fonts", "Selected Font"},
    {"strings", "String "},
    {"Miscellaneous", "Miscellaneous"},
};

// Linear search for an exact, case-sensitive key; an unknown section gives an empty text, which
// clears the help.
QString ConfigHelpText(const QString& section)
{
    for (const CConfigHelp& entry : kConfigHelp)
        if (section == QLatin1String(entry.section))
            return QString::fromLatin1(entry.help);
    return QString();
}

} // namespace

CNaviViewLeft::CNaviViewLeft(CMoxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    m_tab = new QTabWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);
    connect(m_tab, &QTabWidget::currentChanged, this, &CNaviViewLeft::OnSelchangeTab);
}

CNaviViewLeft::~CNaviViewLeft() = default;

void CNaviViewLeft::DeletePages()
{
    // Without the blocker, each removeTab would emit currentChanged and call OnSelchangeTab while
    // pages are half removed.
    const QSignalBlocker block(m_tab);
    while (m_tab->count() > 0) {
        QWidget* page = m_tab->widget(0);
        m_tab->removeTab(0);
        delete page;
    }
    // Cleared so that TreePage and UpdateConfigureHelp find no page until new ones are built.
    m_configurePage = nullptr;
    m_applicationPage = nullptr;
    m_resourcePage = nullptr;
    m_eventActionPage = nullptr;
}

void CNaviViewLeft::OnInitialUpdate()
{
    // Keeps OnDocumentHint idle while the pages are missing or being rebuilt.
    m_initialized = false;
    DeletePages();
    // The new pages are built from the document, so no tree starts stale.
    std::fill(std::begin(m_staleTree), std::end(m_staleTree), false);
    {
        const QSignalBlocker block(m_tab);
        m_configurePage = new CConfigurePage(m_doc);
        m_applicationPage = new CApplicationPage(m_doc);
        m_resourcePage = new CResourcePage(m_doc);
        m_eventActionPage = new CEventActionPage(m_doc);
        m_tab->addTab(m_configurePage, QStringLiteral(" Configure "));
        m_tab->addTab(m_applicationPage, QStringLiteral(" Application "));
        m_tab->addTab(m_resourcePage, QStringLiteral(" Resource "));
        m_tab->addTab(m_eventActionPage, QStringLiteral(" Event Action "));
    }
    // The tab mode is used directly as the tab index, so the addTab order above must follow the
    // TAB_* values.
    const int tab = m_doc.GetTabMode();
    {
        const QSignalBlocker block(m_tab);
        m_tab->setCurrentIndex(tab);
    }
    ShowPage(tab);
    m_initialized = true;
}

// Only the three tree tabs map to a page; the configuration tab and any other value give null.
CTreePage* CNaviViewLeft::TreePage(int tab) const
{
    switch (tab) {
    case TAB_APPLICATION: return static_cast<CTreePage*>(m_applicationPage);
    case TAB_RESOURCE: return static_cast<CTreePage*>(m_resourcePage);
    case TAB_EVENT_ACTION: return static_cast<CTreePage*>(m_eventActionPage);
    default: return nullptr;
    }
}

void CNaviViewLeft::ShowPage(int tab)
{
    // An index outside the range, such as -1, sets no page and stores tab mode 4.
    const bool known = tab >= TAB_CONFIGURE && tab <= TAB_EVENT_ACTION;
    if (known && m_tab->currentIndex() != tab) {
        const QSignalBlocker block(m_tab);
        m_tab->setCurrentIndex(tab);
    }
    m_doc.SetTabMode(known ? tab : 4);
    if (CTreePage* page = TreePage(tab)) {
        // std::exchange clears the flag as it tests it, so a stale tree is rebuilt only once, on
        // its first showing.
        if (std::exchange(m_staleTree[tab], false))
            page->RefreshTree(nullptr, true);
        page->EnsureSelection();
    }
}

void CNaviViewLeft::OnSelchangeTab(int index)
{
    // A pending grid edit is committed before the switch, on the page being left or on the
    // configuration page of the right pane, which the switch removes; when the document
    // refused it, the focus goes back to where the user was editing.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    if (CommitOpenEdits(window()) != 0 && focus)
        focus->setFocus(Qt::OtherFocusReason);
    ShowPage(index);
}

void CNaviViewLeft::OnDocumentHint(int hint, const QStringList* payload)
{
    if (!m_initialized)
        return;
    switch (hint) {
    case HINT_DOCUMENT_RESET: EndGridEdits(); break;
    case HINT_ELEMENT_ADDED:
    case HINT_ELEMENT_LINKED:
    case HINT_ELEMENT_DELETED:
    case HINT_NAME_CHANGED:
    case HINT_ELEMENT_MOVED: RefreshTree(payload); break;
    case HINT_CONFIG_SECTION: UpdateConfigureHelp(); break;
    case HINT_APP_SELECTION: SyncApplicationSelection(); break;
    case HINT_GEOMETRY_CHANGED:
    case HINT_TAB_APPLICATION:
    case HINT_TAB_RESOURCE:
    case HINT_TAB_EVENT_ACTION:
    case HINT_RES_SELECTION:
    case HINT_EVENT_SELECTION:
    case HINT_GRID_APPLICATION:
    case HINT_GRID_RESOURCE:
    case HINT_GRID_CONFIGURE:
    case HINT_GRID_EVENT_ACTION: RefreshPropertyGrid(); break;
    default: break;
    }
}

void CNaviViewLeft::RefreshTree(const QStringList* payload)
{
    // A text or image renamed or deleted in one tab also hangs in another tab's tree.
    const int shown = m_doc.GetTabMode();
    // Example: with the resource tab shown, the application and event-action flags become true,
    // and the resource tree is refreshed now with the payload. With the configuration tab shown,
    // all three are flagged and nothing is refreshed.
    for (int tab = TAB_APPLICATION; tab <= TAB_EVENT_ACTION; ++tab)
        m_staleTree[tab] = m_staleTree[tab] || tab != shown;
    if (CTreePage* page = TreePage(shown))
        page->RefreshTree(payload, true);
}

void CNaviViewLeft::RefreshPropertyGrid()
{
    // The document's current selection goes to the shown tree page; on the configuration tab
    // nothing happens.
    const int tab = m_doc.GetTabMode();
    CTreePage* page = TreePage(tab);
    if (page == nullptr)
        return;
    QString type, name;
    m_doc.GetCurrentSelection(type, name);
    page->RefreshPropertyGrid(name, type);
}

void CNaviViewLeft::SyncApplicationSelection()
{
    // The grid is refreshed first, then the application tree's selection follows the caret.
    RefreshPropertyGrid();
    if (CTreePage* page = TreePage(TAB_APPLICATION))
        page->SelectDocumentPathFromCaret();
}

void CNaviViewLeft::EndGridEdits()
{
    // Commit results are not checked here, and the configuration page is not included.
    for (int tab = TAB_APPLICATION; tab <= TAB_EVENT_ACTION; ++tab)
        if (CTreePage* page = TreePage(tab))
            CommitOpenEdits(page);
}

void CNaviViewLeft::UpdateConfigureHelp()
{
    if (m_configurePage == nullptr)
        return;
    // Help shows only while the configuration tab is current; otherwise the text is cleared.
    const QString text = m_doc.GetTabMode() == TAB_CONFIGURE ? ConfigHelpText(m_doc.GetConfigSection()) : QString();
    m_configurePage->SetHelpText(text);
}
