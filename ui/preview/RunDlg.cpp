/*
 * Runs the Run dialog's two buttons against the document's mode. Exit is the only way the dialog
 * closes: it marks the dialog as closing, accepts it, then returns the document to edit mode and
 * reports the run stopped. Pause/Continue, Esc and the close box all toggle between running and
 * paused and report the change.
 */
#include "ui/preview/RunDlg.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {

// The dialog's layout in pixels: 145 x 29 dialog units of the system font.
constexpr QSize kDialogSize(290, 58);
constexpr QRect kPauseGeometry(14, 14, 122, 28);
constexpr QRect kExitGeometry(160, 14, 116, 28);

} // namespace

CRunDlg::CRunDlg(QWidget* parent, CMoxDoc* doc) : QDialog(parent), m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Run"));
    setFixedSize(kDialogSize);
    m_pause = new QPushButton(QStringLiteral("Pause/Continue"), this);
    m_pause->setGeometry(kPauseGeometry);
    m_pause->setAutoDefault(true);
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setGeometry(kExitGeometry);
    m_exit->setAutoDefault(true);
    // Enter right after the dialog opens ends the run.
    m_exit->setDefault(true);
    m_exit->setFocus();
    setTabOrder(m_exit, m_pause);
    connect(m_exit, &QPushButton::clicked, this, &CRunDlg::OnOK);
    connect(m_pause, &QPushButton::clicked, this, &CRunDlg::OnPauseContinue);
}

void CRunDlg::open()
{
    // Clears any result a previous Exit's accept left, before the dialog is shown again.
    setResult(0);
    setWindowModality(Qt::ApplicationModal);
    show();
}

CMoxDoc* CRunDlg::GetDocument() { return m_pDoc; }

void CRunDlg::OnOK()
{
    // Set before accept, so that closeEvent lets the dialog close instead of toggling pause.
    m_closing = true;
    accept();
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    doc->SetMode(MODE_EDIT);
    doc->NotifyRunStopped();
}

void CRunDlg::OnPauseContinue()
{
    CMoxDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // In any other mode, such as edit, the toggle does nothing.
    if (doc->GetMode() == MODE_PAUSED) {
        doc->SetMode(MODE_RUNNING);
        doc->NotifyRunResumed();
    } else if (doc->GetMode() == MODE_RUNNING) {
        doc->SetMode(MODE_PAUSED);
        doc->NotifyRunPaused();
    }
}

void CRunDlg::reject() { OnPauseContinue(); }

void CRunDlg::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    // Refusing the close keeps the dialog up for the whole run.
    event->ignore();
    OnPauseContinue();
}
