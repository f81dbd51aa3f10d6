#pragma once
// The preview canvas of a tree tab: the edit scene of the Application and Resource tabs and
// the run scene of the Event Action tab.

#include <QStringList>
#include <QWidget>

class CMoxDoc;

class CPreviewDlg : public QWidget
{
    Q_OBJECT
public:
    CPreviewDlg(CMoxDoc* doc, QWidget* parent = nullptr);

    // True when the canvas changed its size.
    bool BuildEditScene();
    void RebuildEditScene();
    void HighlightSelection();
    void RefreshElement(const QStringList& payload, bool rebuildContainers);

    void RunSelectedEventNode();
    void StopRun();
    void OnRunPaused();
    void OnRunResumed();

protected:
    CMoxDoc* m_pDoc = nullptr;
};
