/*
 * Builds the Configure tab at its dialog-unit template size: a splitter bar, a read-only help box
 * and a one-column tree of the document's config section names. Selecting a row passes its text to
 * the document as the current section, and filling the tree blocks signals so that building it
 * selects nothing. A resize stretches the tree and the help box to the page while keeping their
 * top-left corners, and moving the bar shifts height between the two. A custom delegate keeps the
 * selected row readable while the tree lacks focus.
 */
#include "ui/ConfigurePage.h"

#include "model/MoxDoc.h"
#include "ui/SplitterBar.h"
#include "ui/TreePage.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Rectangles in dialog units of the page's template.
const QSize kPageSize(147, 279);
// Converted to pixels only where they are used, so they follow the font's dialog units.
const QRect kTreeRect(7, 7, 126, 169);
const QRect kHelpRect(7, 194, 125, 68);
const QRect kBarRect(7, 185, 140, 3);
// Passed as both limits of SetRangeAroundCenter, so the bar's range is symmetric about its centre.
constexpr int kBarRange = 80;
// Room kept below the tree (for the bar) and below the help box.
constexpr int kTreeBottomGap = 30;
constexpr int kHelpBottomGap = 42;

const QColor kUnfocusedFrame(0, 0, 255);
constexpr int kTextPadding = 3;

// The selected section stays plain to read while the tree has no focus: black on white in a
// blue frame.
class CSectionItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QWidget* tree = option.widget;
        // Custom painting applies only to a selected row in a tree that is enabled but unfocused.
        // Any other case falls back to the standard painting.
        const bool unfocused = tree && tree->isEnabled() && !tree->hasFocus();
        if (!unfocused || !(option.state & QStyle::State_Selected))
            return QStyledItemDelegate::paint(painter, option, index);

        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Clearing the selected and focus states makes the style draw the row without highlight;
        // the text colour is then forced to black over the white fill painted first.
        opt.state &= ~QStyle::State_Selected;
        opt.state &= ~QStyle::State_HasFocus;
        QStyle* style = tree->style();
        // The frame goes round the text itself, not the rest of the row.
        QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, tree);
        // The rectangle shrinks to the text's advance plus padding on both sides, but never grows
        // past the style's rectangle: 40 px of text gives 46 px when the style allows 100.
        text.setWidth(std::min(text.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * kTextPadding));
        opt.palette.setColor(QPalette::Text, Qt::black);
        painter->fillRect(text, Qt::white);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, tree);
        painter->save();
        painter->setPen(QPen(kUnfocusedFrame, 1));
        painter->setBrush(Qt::NoBrush);
        // The -1 adjustment keeps the 1 px outline inside the filled rectangle, since a pen-drawn
        // rectangle reaches one pixel further right and down.
        painter->drawRect(text.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// The four section images: a folder, a processor, a clock for the operating system and a
// screen.
void DrawFolder(QPainter& p)
{
    // Coordinates lie within the 32-pixel square of kSectionImageSize.
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(12, 8);
    path.lineTo(15, 11);
    path.lineTo(29, 11);
    path.lineTo(29, 26);
    path.lineTo(3, 26);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(255, 225, 120));
    p.drawRect(3, 14, 26, 12);
}

void DrawProcessor(QPainter& p)
{
    p.setPen(QPen(QColor(120, 120, 120), 2));
    for (int i = 0; i < 4; ++i) {
        // Four pins on each side, at 10, 14, 18 and 22.
        const int at = 10 + i * 4;
        p.drawLine(at, 3, at, 7);
        p.drawLine(at, 25, at, 29);
        p.drawLine(3, at, 7, at);
        p.drawLine(25, at, 29, at);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(7, 7, 18, 18);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(11, 11, 10, 10);
}

void DrawClock(QPainter& p)
{
    p.setPen(QPen(QColor(20, 90, 40), 2));
    p.setBrush(QColor(200, 240, 200));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void DrawScreen(QPainter& p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(80, 80, 90));
    p.drawRect(3, 5, 26, 18);
    p.setBrush(QColor(90, 170, 230));
    p.drawRect(6, 8, 20, 12);
    p.setBrush(QColor(80, 80, 90));
    p.drawRect(13, 23, 6, 3);
    p.drawRect(9, 26, 14, 2);
}

} // namespace

QList<QIcon> ConfigSectionIcons()
{
    using Draw = void (*)(QPainter&);
    // The array is sized by kSectionImageCount, so another image needs that constant raised.
    static const Draw kDraws[CConfigurePage::kSectionImageCount] = {DrawFolder, DrawProcessor, DrawClock, DrawScreen};
    QList<QIcon> icons;
    for (Draw draw : kDraws) {
        QPixmap image(CConfigurePage::kSectionImageSize, CConfigurePage::kSectionImageSize);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // Painting ends before the pixmap goes into the icon.
        painter.end();
        icons << QIcon(image);
    }
    return icons;
}

CConfigurePage::CConfigurePage(CMoxDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    // The page starts at its template size, and OnInitDialog then places each control at its
    // template rectangle.
    resize(DialogUnitsToPixels(kPageSize));
    OnInitDialog();
}

void CConfigurePage::OnInitDialog()
{
    m_barHorz = new CSplitterBar(this);
    m_barHorz->Create(DialogUnitsToPixels(kBarRect), this, kBarId);
    m_barHorz->SetRangeAroundCenter(kBarRange, kBarRange);
    connect(m_barHorz, &CSplitterBar::Moved, this, &CConfigurePage::OnBarMoved);

    m_editHelp = new QPlainTextEdit(this);
    m_editHelp->setReadOnly(true);
    m_editHelp->setGeometry(DialogUnitsToPixels(kHelpRect));

    m_tree = new QTreeWidget(this);
    m_tree->setGeometry(DialogUnitsToPixels(kTreeRect));
    m_tree->setHeaderHidden(true);
    // Sections have no children: no branch column; every row as high as an image.
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setColumnCount(1);
    m_tree->setIconSize(QSize(kSectionImageSize, kSectionImageSize));
    m_tree->setItemDelegate(new CSectionItemDelegate(m_tree));
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CConfigurePage::OnSelchangedTree);
    FillSections();
    // Set only after every control exists: resizeEvent lays controls out only when this is true,
    // so an earlier resize never reaches null pointers.
    m_initialized = true;
}

void CConfigurePage::FillSections()
{
    QStringList names;
    // The tree stays empty when the document returns false; names appear in the order given.
    if (!m_doc.GetEntityNames(QStringLiteral("config"), names))
        return;
    const QList<QIcon> icons = ConfigSectionIcons();
    const QSignalBlocker block(m_tree);
    for (int i = 0; i < names.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_tree, QStringList(names[i]));
        // Only the first kSectionImageCount rows get an icon; later rows show none.
        if (i < icons.size())
            item->setIcon(0, icons[i]);
    }
}

void CConfigurePage::OnSelchangedTree(QTreeWidgetItem* current)
{
    // current can be null, for instance when the tree is cleared, and then the document is not
    // told anything.
    if (current == nullptr)
        return;
    m_doc.SetConfigSection(current->text(0));
}

void CConfigurePage::SetHelpText(const QString& text) { m_editHelp->setPlainText(text); }

QString CConfigurePage::HelpText() const { return m_editHelp->toPlainText(); }

void CConfigurePage::keyPressEvent(QKeyEvent* event)
{
    if (!KeepDialogKey(event))
        QWidget::keyPressEvent(event);
}

void CConfigurePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_initialized)
        LayoutControls(width(), height());
}

void CConfigurePage::LayoutControls(int cx, int cy)
{
    const QRect oldTree = m_tree->geometry();
    const QRect help = m_editHelp->geometry();
    // The tree and the help box both stretch to the page's right edge: a 300 px page with the tree
    // at x 12 gives each of them 288 px. The tree keeps 30 px above the help box, and the help box
    // keeps 42 px above the page's bottom.
    const int width = std::max(0, cx - oldTree.left());
    // Updates are suspended so the tree does not repaint partway through its geometry change.
    m_tree->setUpdatesEnabled(false);
    m_tree->setGeometry(oldTree.left(), oldTree.top(), width, std::max(0, help.top() - oldTree.top() - kTreeBottomGap));
    m_tree->setUpdatesEnabled(true);
    m_editHelp->setGeometry(help.left(), help.top(), width, std::max(0, cy - help.top() - kHelpBottomGap));
    // The difference reduces to the new width minus the old, so the bar's right edge moves by the
    // tree's change: going from 200 to 288 px widens it by 88.
    CSplitterBar::ChangeWidth(m_barHorz, oldTree.left() + width - (oldTree.left() + oldTree.width()),
                              CSplitterBar::EdgeRight);
}

void CConfigurePage::OnBarMoved(int id, int distance)
{
    // Moves of any bar other than kBarId are ignored.
    if (id != kBarId)
        return;
    // The tree's height changes by distance at its bottom and the help box's by -distance at its
    // top, so together they keep the same total height.
    CSplitterBar::ChangeHeight(m_tree, distance, CSplitterBar::EdgeBottom);
    CSplitterBar::ChangeHeight(m_editHelp, -distance, CSplitterBar::EdgeTop);
    update();
}
