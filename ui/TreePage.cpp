/*
 * Builds one tab page of the project editor. It holds a tree on the left, a property grid on the
 * right above a read-only help box, a vertical splitter bar between the tree and the grid, and a
 * horizontal one between the grid and the help box. Geometry comes from a CTreePageSpec in dialog
 * units, doubled into pixels, and the three page classes differ only in the spec they pass.
 * Resizes go through LayoutControls and bar drags through OnBarMoved; both keep m_helpTop as the
 * help box's preferred top.
 */
#include "ui/TreePage.h"

#include "model/ModelTypes.h"
#include "model/MoxDoc.h"
#include "ui/MyGrid.h"
#include "ui/SplitterBar.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// The size and the rectangles are in dialog units; the size 258 by 321 becomes a page of 516 by
// 642 pixels.
const CTreePageSpec kApplicationSpec = {TAB_APPLICATION,
                                        " Application ",
                                        "proj",
                                        "proj",
                                        0x4F,
                                        102,
                                        QSize(258, 321),
                                        QRect(7, 7, 112, 307),
                                        QRect(124, 7, 133, 264),
                                        QRect(126, 278, 128, 34),
                                        QRect(120, 7, 3, 307),
                                        QRect(123, 274, 135, 3),
                                        1040,
                                        1041,
                                        42};

const CTreePageSpec kResourceSpec = {TAB_RESOURCE,
                                     " Resource ",
                                     "resource",
                                     "resource",
                                     0x42,
                                     103,
                                     QSize(230, 318),
                                     QRect(7, 7, 102, 304),
                                     QRect(115, 7, 101, 258),
                                     QRect(115, 274, 101, 37),
                                     QRect(110, 7, 3, 304),
                                     QRect(111, 269, 119, 3),
                                     1043,
                                     1042,
                                     30};

const CTreePageSpec kEventActionSpec = {TAB_EVENT_ACTION,
                                        " Event Action ",
                                        "action_list",
                                        "action_list",
                                        0x4F,
                                        104,
                                        QSize(266, 323),
                                        QRect(7, 7, 121, 315),
                                        QRect(134, 7, 126, 263),
                                        QRect(133, 280, 128, 39),
                                        QRect(129, 7, 2, 315),
                                        QRect(131, 275, 134, 3),
                                        1044,
                                        1045,
                                        42};

// Both factors are 2, so QRect(7, 7, 112, 307) becomes QRect(14, 14, 224, 614).
constexpr int kDialogUnitX = 2; // pixels per horizontal dialog unit
constexpr int kDialogUnitY = 2; // pixels per vertical dialog unit

// How far the bars may move from where the template puts them.
constexpr int kVertBarBefore = 150;
// These are in pixels, left and right of the vertical bar's template centre. LimitVertBar may cut
// the right-hand range on a narrow page.
constexpr int kVertBarAfter = 350;
constexpr int kHorzBarRange = 80;

// Added to the height in resizeEvent, so that the margins stay the ones the template measured.
constexpr int kTabHeaderHeight = 25;
// When the help box has to move up, the grid keeps at least this height above it.
constexpr int kMinGridHeight = 60;
// LimitVertBar stops the vertical bar where the grid would become narrower than this.
constexpr int kMinGridWidth = 80;
constexpr int kTreeLabelLimit = 100;

} // namespace

QRect DialogUnitsToPixels(const QRect& rect)
{
    return QRect(rect.x() * kDialogUnitX, rect.y() * kDialogUnitY, rect.width() * kDialogUnitX,
                 rect.height() * kDialogUnitY);
}

QSize DialogUnitsToPixels(const QSize& size)
{
    return QSize(size.width() * kDialogUnitX, size.height() * kDialogUnitY);
}

// m_initialized stays false until OnInitDialog ends. A resize event that arrives before the child
// controls exist therefore does not lay them out.
CTreePage::CTreePage(CMoxDoc& doc, const CTreePageSpec& spec, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_doc(doc)
{
    resize(DialogUnitsToPixels(spec.size));
    OnInitDialog();
}

CTreePage::~CTreePage() = default;

void CTreePage::OnInitDialog()
{
    m_barVert = new CSplitterBar(this);
    m_barVert->Create(DialogUnitsToPixels(m_spec.vertBar), this, m_spec.vertBarId);
    // The vertical bar may move 150 pixels left and 350 right of its centre. The horizontal bar
    // may move 80 pixels either way.
    m_barVert->SetRangeAroundCenter(kVertBarBefore, kVertBarAfter);
    m_barHorz = new CSplitterBar(this);
    m_barHorz->Create(DialogUnitsToPixels(m_spec.horzBar), this, m_spec.horzBarId);
    m_barHorz->SetRangeAroundCenter(kHorzBarRange, kHorzBarRange);
    connect(m_barVert, &CSplitterBar::Moved, this, &CTreePage::OnBarMoved);
    connect(m_barHorz, &CSplitterBar::Moved, this, &CTreePage::OnBarMoved);

    CreateTree(DialogUnitsToPixels(m_spec.tree));
    CreateGrid(DialogUnitsToPixels(m_spec.grid));
    m_editHelp = new QPlainTextEdit(this);
    m_editHelp->setReadOnly(true);
    m_editHelp->setGeometry(DialogUnitsToPixels(m_spec.help));
    // The help top that a tall page returns to; OnBarMoved updates it when the user drags the
    // horizontal bar.
    m_helpTop = m_editHelp->y();
    // The vertical bar's template centre, the fixed reference for LimitVertBar.
    m_vertBarHome = m_barVert->geometry().center().x();
    m_initialized = true;
}

void CTreePage::CreateTree(const QRect& rect)
{
    m_tree = new CProjectTreeCtrl(m_doc, this);
    m_tree->setGeometry(rect);
    m_tree->SetLabelLimit(kTreeLabelLimit);
    m_tree->CreateImageList();
    m_tree->EnableFeatures(m_spec.treeFeatures);
    m_tree->FillTreeFromRelation(m_spec.rootType, m_spec.rootName, false, nullptr);
    m_tree->ExpandAll();
}

void CTreePage::CreateGrid(const QRect& rect)
{
    m_grid = new CMyGrid(m_doc, this);
    m_grid->setGeometry(rect);
    connect(m_grid, &CMyGrid::RowHelp, this, &CTreePage::SetHelpText);
}

QWidget* CTreePage::Grid() const { return m_grid; }

void CTreePage::RefreshPropertyGrid(const QString& name, const QString& type) { m_grid->Fill(type, name); }

void CTreePage::RefreshTree(const QStringList* pairs, bool rebuild)
{
    // A rebuild hands pairs to the tree's own refresh. Otherwise the tree is refilled from this
    // page's root relation, with pairs passed along.
    if (rebuild)
        m_tree->RefreshTree(pairs);
    else
        m_tree->FillTreeFromRelation(m_spec.rootType, m_spec.rootName, false, pairs);
}

void CTreePage::EnsureSelection() { m_tree->EnsureSelection(); }

void CTreePage::SelectDocumentPathFromCaret() { m_tree->SelectDocumentPathFromCaret(); }

void CTreePage::SetHelpText(const QString& text) { m_editHelp->setPlainText(text); }

QString CTreePage::HelpText() const { return m_editHelp->toPlainText(); }

void CTreePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The margins below were set for a page that reaches under the tab's header; this page
    // starts below it.
    if (m_initialized)
        LayoutControls(width(), height() + kTabHeaderHeight);
}

// Escape, Return and Enter are accepted and stop here. The default QWidget handler would ignore
// them, and they would then reach the parent.
bool KeepDialogKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    event->accept();
    return true;
}

void CTreePage::keyPressEvent(QKeyEvent* event)
{
    if (!KeepDialogKey(event))
        QWidget::keyPressEvent(event);
}

void CTreePage::LayoutControls(int cx, int cy)
{
    QRect tree = m_tree->geometry();
    // The tree keeps its top and width and ends 30 pixels above cy. With a 600-pixel page, cy is
    // 625, and a tree at y 14 gets 581 pixels.
    tree.setHeight(std::max(0, cy - tree.top() - 30));
    m_tree->setGeometry(tree);

    const QRect oldGrid = m_grid->geometry();
    QRect help = m_editHelp->geometry();
    const int width = std::max(0, cx - oldGrid.left());
    // On a page shorter than the template the help box would vanish below the grid; it keeps
    // its template height instead, taken from the grid. On a taller page it goes back to where
    // the template (or the user's bar) put it.
    const int helpHeight = DialogUnitsToPixels(m_spec.help).height();
    const int fit = cy - m_spec.helpBottomMargin - helpHeight;
    // Example with a help height of 68, a bottom margin of 42 and m_helpTop 556. At cy 600, fit is
    // 490, so the top becomes max(490, min(556, grid top 14 + 60)) = 490 and the box moves up
    // keeping its height. At cy 700, fit is 590 and the top returns to 556. On a very short page
    // the top stops at the grid's top plus kMinGridHeight.
    const int top = m_helpTop > fit ? std::max(fit, std::min(m_helpTop, oldGrid.top() + kMinGridHeight)) : m_helpTop;
    if (top != help.top()) {
        // The horizontal bar moves by the same amount as the help box, so it stays in the gap
        // above it. Its range is then re-centred on its new place.
        m_barHorz->move(m_barHorz->x(), m_barHorz->y() + top - help.top());
        m_barHorz->SetRangeAroundCenter(kHorzBarRange, kHorzBarRange);
        help.moveTop(top);
    }
    // The grid reaches the page's right edge and ends 12 pixels above the help box.
    m_grid->setGeometry(oldGrid.left(), oldGrid.top(), width, std::max(0, help.top() - oldGrid.top() - 12));
    m_editHelp->setGeometry(help.left(), help.top(), std::max(0, std::min(width, cx - help.left())),
                            std::max(0, cy - help.top() - m_spec.helpBottomMargin));

    m_grid->FitLayout();
    // The horizontal bar widens by as much as the grid did, so that its right end follows the
    // grid's.
    CSplitterBar::ChangeWidth(m_barHorz, oldGrid.left() + width - (oldGrid.left() + oldGrid.width()),
                              CSplitterBar::EdgeRight);
    // The vertical bar stays level with the tree's bottom.
    QRect bar = m_barVert->geometry();
    bar.setBottom(tree.bottom());
    m_barVert->setGeometry(bar);
    LimitVertBar(cx);
}

// The vertical bar moves within its range around where the template put it, and never so far
// right that the grid would shrink below a usable width or leave the page.
void CTreePage::LimitVertBar(int cx)
{
    const int lowest = m_vertBarHome - kVertBarBefore;
    const int gridGap = m_grid->x() - m_barVert->geometry().center().x();
    // Example with home 240, the grid 8 pixels right of the bar's centre and cx 500. The limit is
    // max(90, min(590, 500 - 80 - 8)) = 412, so the bar may go 150 pixels left and 172 right. The
    // max with lowest keeps the range from turning negative on a very narrow page.
    const int highest = std::max(lowest, std::min(m_vertBarHome + kVertBarAfter, cx - kMinGridWidth - gridGap));
    m_barVert->SetRangeAroundCenter(m_vertBarHome - lowest, highest - m_vertBarHome, m_vertBarHome);
}

void CTreePage::OnBarMoved(int id, int distance)
{
    // A vertical drag widens the tree on its right. The grid, the help box and the horizontal bar
    // lose the same amount on their left, so their right edges stay put.
    if (id == m_spec.vertBarId) {
        CSplitterBar::ChangeWidth(m_tree, distance, CSplitterBar::EdgeRight);
        CSplitterBar::ChangeWidth(m_grid, -distance, CSplitterBar::EdgeLeft);
        m_grid->FitLayout();
        CSplitterBar::ChangeWidth(m_editHelp, -distance, CSplitterBar::EdgeLeft);
        CSplitterBar::ChangeWidth(m_barHorz, -distance, CSplitterBar::EdgeLeft);
    } else if (id == m_spec.horzBarId) {
        CSplitterBar::ChangeHeight(m_grid, distance, CSplitterBar::EdgeBottom);
        CSplitterBar::ChangeHeight(m_editHelp, -distance, CSplitterBar::EdgeTop);
        // The user's chosen help position becomes the one that later resizes return to.
        m_helpTop = m_editHelp->y();
    }
    update();
}

// Each page type only picks its spec; all of its behaviour is in CTreePage.
CApplicationPage::CApplicationPage(CMoxDoc& doc, QWidget* parent) : CTreePage(doc, kApplicationSpec, parent) {}
CResourcePage::CResourcePage(CMoxDoc& doc, QWidget* parent) : CTreePage(doc, kResourceSpec, parent) {}
CEventActionPage::CEventActionPage(CMoxDoc& doc, QWidget* parent) : CTreePage(doc, kEventActionSpec, parent) {}
