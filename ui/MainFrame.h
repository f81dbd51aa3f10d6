#pragma once
// The main window: menu, toolbar, status bar and the two panes side by side (navigation on
// the left, information on the right). Every command is one QAction whose data is its id;
// a command without a handler is disabled.

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>

class CFormViewInfoRight;
class CMoxDoc;
class CNaviViewLeft;
class CRecentFileList;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The panes show doc, which outlives the window.
    explicit CMainFrame(CMoxDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The action of a command (its menu item when it has one); null when none.
    QAction* FindAction(int id) const;
    // Every action of a command, menu, toolbar and accelerators alike.
    QList<QAction*> FindActions(int id) const;
    QList<QAction*> ToolbarActions() const;
    void SetCommandHandler(int id, std::function<void()> handler);
    // Asked before the window closes; false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    // Shows the recent files in the File menu, or the grayed placeholder when none.
    void UpdateRecentFileMenu(const CRecentFileList& files);
    QList<QAction*> RecentFileActions() const { return m_recentActions; }

    CNaviViewLeft* LeftView() const { return m_left; }
    CFormViewInfoRight* RightView() const { return m_right; }
    QSplitter* Splitter() const { return m_splitter; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMenu* FileMenu() const { return m_fileMenu; }

    // Left pane half of the frame's width, the right pane the rest.
    void SplitPanes(int frameWidth);
    // Keyboard move of the split: arrows move it, Enter keeps it, Esc puts it back.
    void DoKeyboardSplit();
    bool IsKeyboardSplitting() const { return m_splitStart >= 0; }
    void ActivateNextPane(bool previous);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCreate();
    void OnCreateClient(CMoxDoc& doc);
    void CreateMenus();
    void CreateAccelerators();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectFrameCommands();
    QAction* NewCommandAction(int id, const QString& text);
    void OnCommand(int id);
    void UpdateCommandState(int id);
    void EndKeyboardSplit(bool keep);

    QSplitter* m_splitter = nullptr;
    CNaviViewLeft* m_left = nullptr;
    CFormViewInfoRight* m_right = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    QList<QAction*> m_recentActions;
    QHash<int, QAction*> m_actions;
    QList<QAction*> m_allActions;
    QList<QAction*> m_toolbarActions;
    QHash<int, std::function<void()>> m_handlers;
    std::function<bool()> m_closeGuard;
    bool m_splitDone = false;
    int m_splitStart = -1;
};
