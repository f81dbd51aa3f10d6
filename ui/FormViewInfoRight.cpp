/*
 * Fills the right pane with one child widget chosen by the document's tab mode: a configuration
 * page in the Configure tab, otherwise a preview for the tab. OnDocumentHint routes each hint to a
 * rebuild, reload or one-element refresh of the preview, or to a mode switch. Most handlers check
 * the document's tab mode first, so a hint for a tab not shown does nothing. SwitchPaneMode
 * deletes the config page and every preview before making the new tab's child. A configuration
 * page larger than the pane is scrolled with the pane's own scroll bars, which CentreConfigPage
 * places.
 */
#include "ui/FormViewInfoRight.h"

#include "model/HintReaders.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "ui/Choosers.h"
#include "ui/ConfigPages.h"
#include "ui/preview/PreviewDlg.h"

#include <QPalette>
#include <QScrollBar>
#include <QStyle>

namespace {

const QColor kPaneBackground(0x80, 0x80, 0x80);

} // namespace

CFormViewInfoRight::CFormViewInfoRight(CMoxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaneBackground);
    setPalette(pal);
    // Without auto-fill, the Window colour set in the palette would not be painted behind the
    // children.
    setAutoFillBackground(true);
    // The pane takes the focus itself when its child has no control for it.
    setFocusPolicy(Qt::ClickFocus);
}

CFormViewInfoRight::~CFormViewInfoRight() = default;

bool CFormViewInfoRight::IsTabMode(int tab) const { return m_doc.GetTabMode() == tab; }

void CFormViewInfoRight::OnInitialUpdate() {}

void CFormViewInfoRight::OnDocumentHint(int hint, const QStringList* payload)
{
    switch (hint) {
    case HINT_ELEMENT_ADDED:
    case HINT_ELEMENT_LINKED:
    case HINT_ELEMENT_DELETED:
    case HINT_NAME_CHANGED:
    // A change to the element structure rebuilds the edit scene. A property commit re-reads it,
    // and a geometry change refreshes only the element named in the payload.
    case HINT_ELEMENT_MOVED: RefreshApplicationPreview(); break;
    case HINT_PROPERTY_CHANGED: ReloadApplicationPreview(); break;
    case HINT_GEOMETRY_CHANGED: RefreshPreviewElement(payload); break;
    case HINT_TAB_CONFIGURE: SwitchPaneMode(TAB_CONFIGURE); break;
    case HINT_CONFIG_SECTION: ShowConfigPage(); break;
    case HINT_TAB_APPLICATION: SwitchPaneMode(TAB_APPLICATION); break;
    case HINT_APP_SELECTION: OnApplicationSelection(payload); break;
    case HINT_TAB_RESOURCE: SwitchPaneMode(TAB_RESOURCE); break;
    case HINT_RES_SELECTION:
    case HINT_FONT_EDITED: RefreshResourcePreview(); break;
    case HINT_TAB_EVENT_ACTION: SwitchPaneMode(TAB_EVENT_ACTION); break;
    case HINT_RUN_STARTED: ShowRunDialog(); break;
    default: break;
    }
}

void CFormViewInfoRight::DeleteConfigPage()
{
    // The pointer is nulled before CentreConfigPage, which hides the scroll bars when there is no
    // page.
    delete m_configPage;
    m_configPage = nullptr;
    CentreConfigPage(); // hides the scroll bars
}

void CFormViewInfoRight::DeletePreview(CPreviewDlg*& preview)
{
    delete preview;
    preview = nullptr;
}

// This returns a reference so callers can assign and delete through it. Every tab other than
// Resource and Event maps to m_appPreview, including Configure.
CPreviewDlg*& CFormViewInfoRight::PreviewOf(int tab)
{
    switch (tab) {
    case TAB_RESOURCE: return m_resPreview;
    case TAB_EVENT_ACTION: return m_eventPreview;
    default: return m_appPreview;
    }
}

CPreviewDlg* CFormViewInfoRight::EditPreview() const
{
    // The Event tab's preview is never returned, so element and property hints leave it alone.
    switch (m_doc.GetTabMode()) {
    case TAB_APPLICATION: return m_appPreview;
    case TAB_RESOURCE: return m_resPreview;
    default: return nullptr;
    }
}

CPreviewDlg* CFormViewInfoRight::MakePreview() { return new CPreviewDlg(m_doc, this); }

void CFormViewInfoRight::BuildScene(CPreviewDlg* preview)
{
    // Painting is held back during the build so half-built states are not drawn. The pane itself
    // is repainted only when the build reports a size change.
    preview->setUpdatesEnabled(false);
    const bool resized = preview->BuildEditScene();
    preview->setUpdatesEnabled(true);
    if (resized)
        update();
    preview->update();
}

void CFormViewInfoRight::SwitchPaneMode(int tab)
{
    if (tab == TAB_CONFIGURE) {
        DeletePreview(m_appPreview);
        DeletePreview(m_resPreview);
        DeletePreview(m_eventPreview);
        ShowConfigPage();
    } else if (tab >= TAB_APPLICATION && tab <= TAB_EVENT_ACTION) {
        DeleteConfigPage();
        // The target tab's old preview is deleted too, so switching to the same tab again gives a
        // fresh preview.
        for (int other = TAB_APPLICATION; other <= TAB_EVENT_ACTION; ++other)
            DeletePreview(PreviewOf(other));
        CPreviewDlg* preview = MakePreview();
        // The preview is stored before RefreshResourcePreview runs, which builds it instead of
        // making another one; that method makes a preview only when the pointer is null.
        PreviewOf(tab) = preview;
        // The Application tab's preview builds its scene as it is made: not a second time here.
        if (tab == TAB_RESOURCE)
            RefreshResourcePreview();
        preview->show();
    }
    update();
}

void CFormViewInfoRight::ShowConfigPage()
{
    // A section hint can arrive in any tab; it is ignored outside Configure.
    if (m_doc.GetTabMode() != TAB_CONFIGURE)
        return;
    DeleteConfigPage();
    m_configPage = MakeConfigPage(m_doc, m_doc.GetConfigSection(), this);
    // When no page exists for the section, the pane stays empty, and DeleteConfigPage has already
    // hidden the scroll bars.
    if (m_configPage == nullptr)
        return;
    // The page needs its preferred size before CentreConfigPage measures it.
    m_configPage->adjustSize();
    CentreConfigPage();
    DeletePreview(m_appPreview);
    m_configPage->show();
    m_configPage->setFocus();
}

// The page sits in the middle of the pane, as a centred child window does; where the pane is
// smaller it starts at the pane's edge and the pane's scroll bars reach the rest.
void CFormViewInfoRight::CentreConfigPage()
{
    if (m_configPage == nullptr) {
        for (QScrollBar* bar : {m_configScrollX, m_configScrollY})
            if (bar != nullptr)
                bar->hide();
        return;
    }
    // The bars are made once, on first need, and kept. Their value changes call back here, so
    // scrolling moves the page.
    if (m_configScrollX == nullptr) {
        m_configScrollX = new QScrollBar(Qt::Horizontal, this);
        m_configScrollY = new QScrollBar(Qt::Vertical, this);
        for (QScrollBar* bar : {m_configScrollX, m_configScrollY})
            connect(bar, &QScrollBar::valueChanged, this, &CFormViewInfoRight::CentreConfigPage);
    }
    const QSize page = m_configPage->size();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // One bar can make the other necessary, so each is checked against the space the other leaves.
    // For example, a 300x200 pane, a 290x250 page and a 16-pixel extent: first not wide, then
    // tall, then wide because 290 > 284, leaving a 284x184 view.
    bool wide = page.width() > width();
    const bool tall = page.height() > height() - (wide ? extent : 0);
    wide = page.width() > width() - (tall ? extent : 0);
    const int viewWidth = width() - (tall ? extent : 0);
    const int viewHeight = height() - (wide ? extent : 0);
    const auto place = [](QScrollBar* bar, bool needed, int view, int length, const QRect& where) {
        // Blocking stops setRange's clamping of the value from emitting valueChanged and
        // re-entering this method mid-layout.
        const QSignalBlocker block(bar);
        bar->setVisible(needed);
        bar->setGeometry(where);
        // For example, a page 250 high in a 184-pixel view scrolls over 0..66.
        bar->setRange(0, needed ? length - view : 0);
        bar->setPageStep(view);
        bar->raise();
    };
    place(m_configScrollX, wide, viewWidth, page.width(), QRect(0, viewHeight, viewWidth, extent));
    place(m_configScrollY, tall, viewHeight, page.height(), QRect(viewWidth, 0, extent, viewHeight));
    // A scrolled page is shifted by the bar's value; otherwise it is centred, e.g. a 200-wide page
    // in a 284-wide view sits at x = 42.
    const int x = wide ? -m_configScrollX->value() : (viewWidth - page.width()) / 2;
    const int y = tall ? -m_configScrollY->value() : (viewHeight - page.height()) / 2;
    m_configPage->move(x, y);
}

void CFormViewInfoRight::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page stays in the middle of the pane when the window or the split changes.
    CentreConfigPage();
}

void CFormViewInfoRight::RefreshApplicationPreview()
{
    if (CPreviewDlg* preview = EditPreview())
        BuildScene(preview);
}

void CFormViewInfoRight::ReloadApplicationPreview()
{
    CPreviewDlg* preview = EditPreview();
    if (preview == nullptr)
        return;
    preview->setUpdatesEnabled(false);
    const bool resized = preview->RebuildEditScene();
    preview->HighlightSelection();
    preview->setUpdatesEnabled(true);
    if (resized)
        update();
    preview->update();
}

void CFormViewInfoRight::RefreshPreviewElement(const QStringList* payload)
{
    // The payload is dereferenced only after ReadElementRef accepts it.
    if (m_appPreview == nullptr || !ReadElementRef(payload) || !IsTabMode(TAB_APPLICATION))
        return;
    m_appPreview->RefreshElement(*payload, false);
    m_appPreview->update();
}

void CFormViewInfoRight::OnApplicationSelection(const QStringList* payload)
{
    // An unreadable payload yields no value and is ignored. A selection made in the preview itself
    // needs only a repaint; any other selection rebuilds the scene.
    const std::optional<bool> fromPreview = ReadSelectionFromPreview(payload);
    if (!fromPreview || !IsTabMode(TAB_APPLICATION) || m_appPreview == nullptr)
        return;
    if (!*fromPreview)
        BuildScene(m_appPreview);
    else
        m_appPreview->update();
}

void CFormViewInfoRight::RefreshResourcePreview()
{
    if (!IsTabMode(TAB_RESOURCE))
        return;
    // The Resource preview is made on demand when a hint arrives before one exists.
    if (m_resPreview == nullptr)
        m_resPreview = MakePreview();
    BuildScene(m_resPreview);
}

void CFormViewInfoRight::ShowRunDialog() { Choosers().RunRunDialog(window(), m_doc); }
