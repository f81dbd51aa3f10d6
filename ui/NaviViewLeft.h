#pragma once
// The left pane: four tabs (Configure, Application, Resource, Event Action). Turns the
// document's hints into refreshes of the current tab's tree or grid.

#include "model/DocHints.h"
#include "model/ModelTypes.h"

#include <QWidget>

class CApplicationPage;
class CConfigurePage;
class CEventActionPage;
class CMoxDoc;
class CResourcePage;
class CTreePage;
class QTabWidget;

class CNaviViewLeft : public QWidget, public IDocObserver
{
    Q_OBJECT
public:
    explicit CNaviViewLeft(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CNaviViewLeft() override;

    // After every New and Open: the pages are made anew and the document's tab shown.
    void OnInitialUpdate();
    void OnDocumentHint(int hint, const QStringList* payload) override;

    // Values outside 0-3 show nothing.
    void ShowPage(int tab);
    void RefreshPropertyGrid();
    void RefreshTree(const QStringList* payload);
    void EndGridEdits();
    void UpdateConfigureHelp();
    void SyncApplicationSelection();

    QTabWidget* Tabs() const { return m_tab; }
    CConfigurePage* ConfigurePage() const { return m_configurePage; }
    CApplicationPage* ApplicationPage() const { return m_applicationPage; }
    CResourcePage* ResourcePage() const { return m_resourcePage; }
    CEventActionPage* EventActionPage() const { return m_eventActionPage; }
    // The tree page of tab 1-3; null for any other tab.
    CTreePage* TreePage(int tab) const;

private:
    void DeletePages();
    void OnSelchangeTab(int index);

    QTabWidget* m_tab = nullptr;
    CConfigurePage* m_configurePage = nullptr;
    CApplicationPage* m_applicationPage = nullptr;
    CResourcePage* m_resourcePage = nullptr;
    CEventActionPage* m_eventActionPage = nullptr;
    bool m_initialized = false;
    // Tree pages whose tab was not shown when the project's relations changed: they are
    // rebuilt when their tab is shown, with that tab's selection.
    bool m_staleTree[TAB_EVENT_ACTION + 1] = {};
    CMoxDoc& m_doc;
};
