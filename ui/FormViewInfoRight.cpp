#include "ui/FormViewInfoRight.h"

#include "model/HintReaders.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "ui/ActiveDocument.h"
#include "ui/Choosers.h"
#include "ui/ConfigPages.h"
#include "ui/preview/PreviewDlg.h"

#include <QPalette>
#include <QScrollBar>
#include <QStyle>

namespace {

const QColor kPaneBackground(0x80, 0x80, 0x80);

} // namespace

CFormViewInfoRight::CFormViewInfoRight(QWidget* parent) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaneBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    // The pane takes the focus itself when its child has no control for it.
    setFocusPolicy(Qt::ClickFocus);
}

CFormViewInfoRight::~CFormViewInfoRight() = default;

bool CFormViewInfoRight::IsTabMode(int tab)
{
    CMoxDoc* doc = GetDocument();
    return doc != nullptr && doc->GetTabMode() == tab;
}

void CFormViewInfoRight::OnInitialUpdate() {}

void CFormViewInfoRight::OnDocumentHint(int hint, const QStringList* payload)
{
    switch (hint) {
    case HINT_ELEMENT_ADDED:
    case HINT_ELEMENT_LINKED:
    case HINT_ELEMENT_DELETED:
    case HINT_NAME_CHANGED:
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
    delete m_pConfigPage;
    m_pConfigPage = nullptr;
    CentreConfigPage(); // hides the scroll bars
}

void CFormViewInfoRight::DeletePreview(CPreviewDlg*& preview)
{
    delete preview;
    preview = nullptr;
}

CPreviewDlg*& CFormViewInfoRight::PreviewOf(int tab)
{
    switch (tab) {
    case TAB_RESOURCE: return m_pResPreview;
    case TAB_EVENT_ACTION: return m_pEventPreview;
    default: return m_pAppPreview;
    }
}

CPreviewDlg* CFormViewInfoRight::MakePreview() { return new CPreviewDlg(*GetDocument(), this); }

void CFormViewInfoRight::BuildScene(CPreviewDlg* preview)
{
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
        DeletePreview(m_pAppPreview);
        DeletePreview(m_pResPreview);
        DeletePreview(m_pEventPreview);
        ShowConfigPage();
    } else if (tab >= TAB_APPLICATION && tab <= TAB_EVENT_ACTION) {
        DeleteConfigPage();
        for (int other = TAB_APPLICATION; other <= TAB_EVENT_ACTION; ++other)
            DeletePreview(PreviewOf(other));
        CPreviewDlg* preview = MakePreview();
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
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr || doc->GetTabMode() != TAB_CONFIGURE)
        return;
    DeleteConfigPage();
    m_pConfigPage = MakeConfigPage(doc->GetConfigSection(), this);
    if (m_pConfigPage == nullptr)
        return;
    m_pConfigPage->adjustSize();
    CentreConfigPage();
    DeletePreview(m_pAppPreview);
    m_pConfigPage->show();
    m_pConfigPage->setFocus();
}

// The page sits in the middle of the pane, as a centred child window does; where the pane is
// smaller it starts at the pane's edge and the pane's scroll bars reach the rest.
void CFormViewInfoRight::CentreConfigPage()
{
    if (m_pConfigPage == nullptr) {
        for (QScrollBar* bar : {m_pConfigScrollX, m_pConfigScrollY})
            if (bar != nullptr)
                bar->hide();
        return;
    }
    if (m_pConfigScrollX == nullptr) {
        m_pConfigScrollX = new QScrollBar(Qt::Horizontal, this);
        m_pConfigScrollY = new QScrollBar(Qt::Vertical, this);
        for (QScrollBar* bar : {m_pConfigScrollX, m_pConfigScrollY})
            connect(bar, &QScrollBar::valueChanged, this, &CFormViewInfoRight::CentreConfigPage);
    }
    const QSize page = m_pConfigPage->size();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool wide = page.width() > width();
    const bool tall = page.height() > height() - (wide ? extent : 0);
    wide = page.width() > width() - (tall ? extent : 0);
    const int viewWidth = width() - (tall ? extent : 0);
    const int viewHeight = height() - (wide ? extent : 0);
    const auto place = [](QScrollBar* bar, bool needed, int view, int length, const QRect& where) {
        const QSignalBlocker block(bar);
        bar->setVisible(needed);
        bar->setGeometry(where);
        bar->setRange(0, needed ? length - view : 0);
        bar->setPageStep(view);
        bar->raise();
    };
    place(m_pConfigScrollX, wide, viewWidth, page.width(), QRect(0, viewHeight, viewWidth, extent));
    place(m_pConfigScrollY, tall, viewHeight, page.height(), QRect(viewWidth, 0, extent, viewHeight));
    const int x = wide ? -m_pConfigScrollX->value() : (viewWidth - page.width()) / 2;
    const int y = tall ? -m_pConfigScrollY->value() : (viewHeight - page.height()) / 2;
    m_pConfigPage->move(x, y);
}

void CFormViewInfoRight::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page stays in the middle of the pane when the window or the split changes.
    CentreConfigPage();
}

void CFormViewInfoRight::RefreshApplicationPreview()
{
    if (IsTabMode(TAB_APPLICATION) && m_pAppPreview)
        BuildScene(m_pAppPreview);
}

void CFormViewInfoRight::ReloadApplicationPreview()
{
    if (!IsTabMode(TAB_APPLICATION) || m_pAppPreview == nullptr)
        return;
    m_pAppPreview->setUpdatesEnabled(false);
    m_pAppPreview->RebuildEditScene();
    m_pAppPreview->HighlightSelection();
    m_pAppPreview->setUpdatesEnabled(true);
    m_pAppPreview->update();
}

void CFormViewInfoRight::RefreshPreviewElement(const QStringList* payload)
{
    if (m_pAppPreview == nullptr || !ReadElementRef(payload) || !IsTabMode(TAB_APPLICATION))
        return;
    m_pAppPreview->RefreshElement(*payload, false);
    m_pAppPreview->update();
}

void CFormViewInfoRight::OnApplicationSelection(const QStringList* payload)
{
    const std::optional<bool> fromPreview = ReadSelectionFromPreview(payload);
    if (!fromPreview || !IsTabMode(TAB_APPLICATION) || m_pAppPreview == nullptr)
        return;
    if (!*fromPreview)
        BuildScene(m_pAppPreview);
    else
        m_pAppPreview->update();
}

void CFormViewInfoRight::RefreshResourcePreview()
{
    if (!IsTabMode(TAB_RESOURCE))
        return;
    if (m_pResPreview == nullptr)
        m_pResPreview = MakePreview();
    BuildScene(m_pResPreview);
}

void CFormViewInfoRight::ShowRunDialog() { Choosers().RunRunDialog(GetDocument()); }
