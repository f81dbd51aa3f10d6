#include "ui/preview/PreviewDlg.h"

CPreviewDlg::CPreviewDlg(CMoxDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc) {}

bool CPreviewDlg::BuildEditScene() { return false; }
void CPreviewDlg::RebuildEditScene() {}
void CPreviewDlg::HighlightSelection() {}
void CPreviewDlg::RefreshElement(const QStringList&, bool) {}
void CPreviewDlg::RunSelectedEventNode() {}
void CPreviewDlg::StopRun() {}
void CPreviewDlg::OnRunPaused() {}
void CPreviewDlg::OnRunResumed() {}
