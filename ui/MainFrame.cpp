/*
 * Builds the main window from the command tables. Each menu entry, accelerator and toolbar button
 * becomes a QAction whose data is its command id, and every trigger goes through OnCommand to the
 * handler registered for that id. An action is enabled only while its id has a handler, and
 * UpdateCommandState runs both when an action is made and when a handler is set, so either may
 * come first. m_actions keeps the first action of each id, while m_allActions keeps every action,
 * recent-file entries included. The splitter between the two views gets its first split on the
 * first show, and a keyboard move of the split runs as an application-wide event filter.
 */
#include "ui/MainFrame.h"

#include "ui/AppIcons.h"
#include "ui/Commands.h"
#include "ui/FormViewInfoRight.h"
#include "ui/NaviViewLeft.h"
#include "ui/RecentFileList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

// Pixels the split bar moves for each Left or Right arrow press during a keyboard split.
constexpr int kKeyboardSplitStep = 8;

// A transparent toolbar-sized icon for a command with no image in the bitmap, so that its button
// keeps the same size as the others.
QIcon BlankIcon()
{
    QPixmap blank(kToolbarImageSize, kToolbarImageSize);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

} // namespace

CMainFrame::CMainFrame(CMoxDoc& doc, QWidget* parent) : QMainWindow(parent)
{
    setWindowIcon(AppIcon());
    // The bars and the commands are made before the panes; the frame's pane and split handlers
    // reach m_splitter and the views only when they run.
    OnCreate();
    OnCreateClient(doc);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnCreate()
{
    CreateMenus();
    CreateAccelerators();
    CreateToolBar();
    CreateStatusBar();
    ConnectFrameCommands();
}

// The commands the frame handles itself: bars, split and panes.
void CMainFrame::ConnectFrameCommands()
{
    // The menu item is checkable (CreateMenus), so when triggered fires its check already shows
    // the new state, which the handler copies to the bar.
    SetCommandHandler(ID_VIEW_TOOLBAR, [this] { m_toolBar->setVisible(FindAction(ID_VIEW_TOOLBAR)->isChecked()); });
    // The toolbar can also be hidden from the window's right-click menu: the check follows.
    connect(m_toolBar->toggleViewAction(), &QAction::toggled, FindAction(ID_VIEW_TOOLBAR), &QAction::setChecked);
    SetCommandHandler(ID_VIEW_STATUS_BAR,
                      [this] { statusBar()->setVisible(FindAction(ID_VIEW_STATUS_BAR)->isChecked()); });
    SetCommandHandler(ID_WINDOW_SPLIT, [this] { DoKeyboardSplit(); });
    // Both directions run ActivateNextPane, which ignores the flag.
    SetCommandHandler(ID_NEXT_PANE, [this] { ActivateNextPane(false); });
    SetCommandHandler(ID_PREV_PANE, [this] { ActivateNextPane(true); });
}

void CMainFrame::OnCreateClient(CMoxDoc& doc)
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // Neither pane can be dragged down to nothing, so the focus can always move into either one.
    m_splitter->setChildrenCollapsible(false);
    m_left = new CNaviViewLeft(doc, m_splitter);
    m_right = new CFormViewInfoRight(doc, m_splitter);
    // The order of addWidget sets the indexes: sizes()[0] is the left view, which SplitPanes and
    // the keyboard split rely on.
    m_splitter->addWidget(m_left);
    m_splitter->addWidget(m_right);
    setCentralWidget(m_splitter);
}

// The frame owns the new action. Its data carries id, which FindActions, UpdateCommandState and
// OnCommand go by. One id can get several actions (menu item, hidden accelerator action, second
// toolbar button); only the first goes into m_actions, so FindAction returns the menu item when
// the menus were built first.
QAction* CMainFrame::NewCommandAction(int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    action->setObjectName(QStringLiteral("command_%1").arg(id));
    action->setStatusTip(CommandPrompt(id));
    action->setToolTip(CommandTooltip(id));
    // Icons given later by CreateToolBar show only on the toolbar, not in the menus.
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (!m_actions.contains(id))
        m_actions.insert(id, action);
    m_allActions << action;
    UpdateCommandState(id);
    return action;
}

// Walks MenuTable in order: an entry with a popup name starts a new top-level menu that takes the
// entries after it, and id 0 adds a separator. The first entry needs a popup, since menu starts
// null, and the table needs an ID_FILE_MRU_FILE1 entry, which becomes the placeholder that recent
// files are inserted before.
void CMainFrame::CreateMenus()
{
    QMenu* menu = nullptr;
    for (const CMenuEntry& entry : MenuTable()) {
        if (entry.popup)
            menu = menuBar()->addMenu(QString::fromUtf8(entry.popup));
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = NewCommandAction(entry.id, QString::fromUtf8(entry.text));
        menu->addAction(action);
        if (entry.id == ID_FILE_MRU_FILE1) {
            m_fileMenu = menu;
            m_recentPlaceholder = action;
        }
    }
    for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        FindAction(id)->setCheckable(true);
        FindAction(id)->setChecked(true);
    }
    // UpdateCommandState skips the placeholder, so a handler for its id never enables it.
    m_recentPlaceholder->setEnabled(false);
}

// Each key is added to the shortcuts the action already has, so several keys can run one command.
// A command with no menu item gets a hidden action on the window, whose text is its tooltip, so
// that its key still works.
void CMainFrame::CreateAccelerators()
{
    for (const CAccelEntry& accel : AccelTable()) {
        QAction* action = FindAction(accel.id);
        if (action == nullptr) {
            action = NewCommandAction(accel.id, CommandTooltip(accel.id));
            addAction(action);
        }
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(QString::fromLatin1(accel.key));
        action->setShortcuts(keys);
        // The key works wherever the focus is inside the window, not only on the menu.
        action->setShortcutContext(Qt::WindowShortcut);
    }
}

// ToolbarTable lists the buttons in order, 0 being a separator. ToolbarImageTable lists the ids in
// the order of the images cut from the bitmap: if it holds {A, B, C}, the button for B takes
// images[1].
void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setMovable(true);

    const QList<QIcon> images = IconsFromBitmap(ToolbarBitmap(), kToolbarImageSize);
    const std::span<const int> imageIds = ToolbarImageTable();
    for (int id : ToolbarTable()) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = FindAction(id);
        // A command already on the toolbar gets a new action, so a command listed twice has two
        // buttons with separate actions instead of one QAction added twice.
        if (action == nullptr || m_toolbarActions.contains(action))
            action = NewCommandAction(id, CommandTooltip(id));
        const auto image = std::find(imageIds.begin(), imageIds.end(), id);
        const auto index = image - imageIds.begin();
        // An id missing from the image table, or placed past the last image, gets the blank icon.
        action->setIcon(image != imageIds.end() && index < images.size() ? images[index] : BlankIcon());
        m_toolBar->addAction(action);
        m_toolbarActions << action;
    }
}

void CMainFrame::CreateStatusBar()
{
    // The stretch factor 1 makes the message label take the free width; the indicators are
    // permanent widgets to its right.
    statusBar()->addWidget(new QLabel(QString::fromLatin1(kIdleStatusText)), 1);
    for (int id : IndicatorTable()) {
        // Lock-key states are not readable here; the indicators stay dimmed like an unlocked key.
        auto* indicator = new QLabel(CommandString(id));
        indicator->setObjectName(QStringLiteral("indicator_%1").arg(id));
        indicator->setEnabled(false);
        indicator->setFrameShape(QFrame::Panel);
        indicator->setFrameShadow(QFrame::Sunken);
        statusBar()->addPermanentWidget(indicator);
    }
}

QAction* CMainFrame::FindAction(int id) const { return m_actions.value(id); }

// Scans m_allActions rather than m_actions, so recent-file entries and duplicate toolbar actions
// are found too.
QList<QAction*> CMainFrame::FindActions(int id) const
{
    QList<QAction*> found;
    for (QAction* action : m_allActions)
        if (action->data().toInt() == id)
            found << action;
    return found;
}

QList<QAction*> CMainFrame::ToolbarActions() const { return m_toolbarActions; }

void CMainFrame::SetCommandHandler(int id, std::function<void()> handler)
{
    // A handler set again for the same id replaces the earlier one.
    m_handlers.insert(id, std::move(handler));
    UpdateCommandState(id);
}

void CMainFrame::UpdateCommandState(int id)
{
    const bool handled = m_handlers.contains(id);
    for (QAction* action : m_allActions)
        if (action->data().toInt() == id && action != m_recentPlaceholder)
            action->setEnabled(handled);
}

void CMainFrame::OnCommand(int id)
{
    const auto handler = m_handlers.constFind(id);
    // An empty std::function does nothing, although its registration still enables the action.
    if (handler != m_handlers.constEnd() && *handler)
        (*handler)();
}

// Deletes the previous entries and adds one per file, each inserted before the placeholder, so
// they keep the list's order. The i-th file runs ID_FILE_MRU_FILE1 + i; the third file runs
// ID_FILE_MRU_FILE1 + 2. These actions are not in m_actions, so FindAction(ID_FILE_MRU_FILE1)
// still returns the placeholder.
void CMainFrame::UpdateRecentFileMenu(const CRecentFileList& files)
{
    for (QAction* action : m_recentActions) {
        // Taken out of m_allActions before the delete, so no later scan meets a deleted action.
        m_allActions.removeAll(action);
        delete action;
    }
    m_recentActions.clear();
    m_recentPlaceholder->setVisible(files.Files().isEmpty());
    for (int i = 0; i < files.Files().size(); ++i) {
        const int id = ID_FILE_MRU_FILE1 + i;
        auto* action = new QAction(files.MenuText(i), this);
        action->setData(id);
        action->setObjectName(QStringLiteral("command_%1").arg(id));
        action->setStatusTip(CommandPrompt(id));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_fileMenu->insertAction(m_recentPlaceholder, action);
        m_recentActions << action;
        m_allActions << action;
        action->setEnabled(m_handlers.contains(id));
    }
}

// With frameWidth 1000, a splitter 990 wide and a 5-pixel handle, the left pane gets 500 and the
// right 485; std::max keeps the right pane from going below 0 when the splitter is narrower than
// half the frame.
void CMainFrame::SplitPanes(int frameWidth)
{
    const int left = static_cast<int>(frameWidth * 0.5);
    const int right = std::max(0, m_splitter->width() - m_splitter->handleWidth() - left);
    m_splitter->setSizes({left, right});
    m_splitDone = true;
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The split needs the frame's size, which the window has once it is shown.
    if (!m_splitDone)
        SplitPanes(frameGeometry().width());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // With no guard set the window always closes.
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Records the left pane's width for Esc to restore. The filter on qApp sees the events of every
// object before they are delivered, and m_splitStart >= 0 marks the move as running; a second call
// during a move keeps the first start width.
void CMainFrame::DoKeyboardSplit()
{
    if (IsKeyboardSplitting())
        return;
    m_splitStart = m_splitter->sizes().value(0);
    qApp->installEventFilter(this);
}

void CMainFrame::EndKeyboardSplit(bool keep)
{
    qApp->removeEventFilter(this);
    if (!keep) {
        // Esc gives the left pane back its start width and the right pane the rest of the current
        // total.
        const int total = m_splitter->sizes().value(0) + m_splitter->sizes().value(1);
        m_splitter->setSizes({m_splitStart, total - m_splitStart});
    }
    m_splitStart = -1;
}

// While a move runs, every key press and mouse press is swallowed, so none reaches the focused
// control; other events pass on.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (IsKeyboardSplitting() && event->type() == QEvent::MouseButtonPress) {
        // A click ends the keyboard move where the bar stands.
        EndKeyboardSplit(true);
        return true;
    }
    if (!IsKeyboardSplitting() || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = key == Qt::Key_Left ? -kKeyboardSplitStep : kKeyboardSplitStep;
        // With sizes {400, 300}, Left gives {392, 308}; the clamp keeps the left pane between 0
        // and the total.
        const int left = std::clamp(sizes.value(0) + step, 0, total);
        m_splitter->setSizes({left, total - left});
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: EndKeyboardSplit(true); break;
    case Qt::Key_Escape: EndKeyboardSplit(false); break;
    default: break;
    }
    return true;
}

// Focus inside the left view goes to the right view; focus anywhere else, or none, goes to the
// left view. The first child in findChildren order that is visible, enabled and takes Tab focus
// gets it.
void CMainFrame::ActivateNextPane(bool previous)
{
    // With two panes the next and the previous pane are the same: the other one.
    Q_UNUSED(previous);
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && m_left->isAncestorOf(focus) ? static_cast<QWidget*>(m_right) : m_left;
    // The pane's first control that takes the focus, else the pane itself.
    QWidget* control = target;
    for (QWidget* w : target->findChildren<QWidget*>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            control = w;
            break;
        }
    control->setFocus(Qt::OtherFocusReason);
}
