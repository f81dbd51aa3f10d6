#include "ui/FormViewInfoRight.h"

#include "model/HintReaders.h"
#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "ui/Choosers.h"
#include "ui/ConfigPages.h"
#include "ui/preview/PreviewDlg.h"

#include <QPalette>

namespace {

const QColor kPaneBackground(0x80, 0x80, 0x80);

} // namespace

CFormViewInfoRight::CFormViewInfoRight(CMoxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaneBackground);
    setPalette(pal);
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
    case HINT_RUN_STARTED:
        OnRunStarted();
        ShowRunDialog();
        break;
    case HINT_RUN_STOPPED: OnRunStopped(); break;
    case HINT_RUN_PAUSED: OnRunPaused(); break;
    case HINT_RUN_RESUMED: OnRunResumed(); break;
    default: break;
    }
}

void CFormViewInfoRight::DeleteConfigPage()
{
    delete m_pConfigPage;
    m_pConfigPage = nullptr;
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

CPreviewDlg* CFormViewInfoRight::MakePreview() { return new CPreviewDlg(&m_doc, this); }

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
        if (tab == TAB_APPLICATION) {
            const QStringList fromTree{QStringLiteral("false")};
            OnApplicationSelection(&fromTree);
        } else if (tab == TAB_RESOURCE) {
            RefreshResourcePreview();
        }
        preview->show();
    }
    update();
}

void CFormViewInfoRight::ShowConfigPage()
{
    if (m_doc.GetTabMode() != TAB_CONFIGURE)
        return;
    DeleteConfigPage();
    m_pConfigPage = MakeConfigPage(m_doc, m_doc.GetConfigSection(), this);
    if (m_pConfigPage == nullptr)
        return;
    m_pConfigPage->adjustSize();
    CentreConfigPage();
    DeletePreview(m_pAppPreview);
    m_pConfigPage->show();
    m_pConfigPage->setFocus();
}

void CFormViewInfoRight::CentreConfigPage()
{
    if (m_pConfigPage != nullptr)
        m_pConfigPage->move((width() - m_pConfigPage->width()) / 2, (height() - m_pConfigPage->height()) / 2);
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

void CFormViewInfoRight::OnRunStarted()
{
    if (IsTabMode(TAB_EVENT_ACTION) && m_pEventPreview)
        m_pEventPreview->RunSelectedEventNode();
}

void CFormViewInfoRight::ShowRunDialog() { Choosers().RunRunDialog(window(), m_doc); }

void CFormViewInfoRight::OnRunStopped()
{
    if (IsTabMode(TAB_EVENT_ACTION) && m_pEventPreview)
        m_pEventPreview->StopRun();
}

void CFormViewInfoRight::OnRunPaused()
{
    if (IsTabMode(TAB_EVENT_ACTION) && m_pEventPreview)
        m_pEventPreview->OnRunPaused();
}

void CFormViewInfoRight::OnRunResumed()
{
    if (IsTabMode(TAB_EVENT_ACTION) && m_pEventPreview)
        m_pEventPreview->OnRunResumed();
}
