#pragma once
// The right pane: one child at a time, the configuration page of the current section in
// the Configure tab, otherwise the preview of the current tree tab. Starts, stops, pauses
// and resumes a run together with the Run dialog.

#include "model/DocHints.h"

#include <QWidget>

class CConfigSectionPage;
class CMoxDoc;
class CPreviewDlg;
class QScrollBar;

class CFormViewInfoRight : public QWidget, public IDocObserver
{
    Q_OBJECT
public:
    explicit CFormViewInfoRight(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CFormViewInfoRight() override;

    void OnInitialUpdate();
    void OnDocumentHint(int hint, const QStringList* payload) override;

    void SwitchPaneMode(int tab);
    void ShowConfigPage();
    // The preview of the Application or Resource tab shown, built again from the document's
    // selection after the project's elements changed.
    void RefreshApplicationPreview();
    // The same preview, its scene re-read from the project after a property was committed.
    void ReloadApplicationPreview();
    void RefreshPreviewElement(const QStringList* payload);
    void OnApplicationSelection(const QStringList* payload);
    void RefreshResourcePreview();
    void ShowRunDialog();

    CConfigSectionPage* ConfigPage() const { return m_configPage; }
    CPreviewDlg* AppPreview() const { return m_appPreview; }
    CPreviewDlg* ResPreview() const { return m_resPreview; }
    CPreviewDlg* EventPreview() const { return m_eventPreview; }

protected:
    bool IsTabMode(int tab) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DeleteConfigPage();
    void CentreConfigPage();
    static void DeletePreview(CPreviewDlg*& preview);
    CPreviewDlg*& PreviewOf(int tab);
    CPreviewDlg* MakePreview();
    // The preview that shows the edit scene of the tab shown; null in the other tabs.
    CPreviewDlg* EditPreview() const;
    // Builds the preview's edit scene with redrawing held back, then repaints.
    void BuildScene(CPreviewDlg* preview);

    CMoxDoc& m_doc;
    CConfigSectionPage* m_configPage = nullptr;
    QScrollBar* m_configScrollX = nullptr; // the pane's scroll bars for a page larger than it
    QScrollBar* m_configScrollY = nullptr;
    CPreviewDlg* m_appPreview = nullptr;
    CPreviewDlg* m_resPreview = nullptr;
    CPreviewDlg* m_eventPreview = nullptr;
};
