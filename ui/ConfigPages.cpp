/*
 * Maps each configuration section's tag to a caption, a least grid size and a factory, and builds
 * the captioned page that hosts that section's property grid. Lookups compare tags exactly against
 * the table and return null for an unknown section. The per-section subclasses reach their entry
 * through EntryOf, so each tag they pass must be in the table. The base constructor builds the
 * caption bar and the grid, fills the grid once for its section and then sizes it so every row
 * shows.
 */
#include "ui/ConfigPages.h"

#include "ui/GridBridge.h"
#include "ui/MyGrid.h"
#include "ui/TreePage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the table one factory per page class. Stored in a std::function, it creates the page with
// the document and parent the caller passes.
template <typename T> CConfigSectionPage* Make(CMoxDoc& doc, QWidget* parent) { return new T(doc, parent); }

// Grid sizes in dialog units, as each section's page lays out its grid.
const CConfigPageEntry kConfigPages[] = {
    {"directories", "Directory", QSize(216, 56), Make<CDirectoryPage>},
    {"Target_CPU", "Target CPU", QSize(173, 51), Make<CTargetCpuPage>},
    {"RTOS", "RTOS", QSize(173, 37), Make<CRtosPage>},
    {"screen_driver", "Screen Driver", QSize(172, 53), Make<CScreenDriverPage>},
    {"Color_Depth", "Color Depth", QSize(173, 40), Make<CColorDepthPage>},
    {"input_output", "Input/Output", QSize(173, 62), Make<CInputOutputPage>},
    {"image_conversion", "Image Conversion", QSize(173, 34), Make<CImageConversionPage>},
    {"fonts", "Font", QSize(173, 39), Make<CFontPage>},
    {"strings", "String", QSize(173, 32), Make<CStringPage>},
    {"Miscellaneous", "Misscellaneous", QSize(173, 39), Make<CMiscellaneousPage>},
};

// Precondition: section is a tag of kConfigPages, because the lookup's result is dereferenced as
// it is.
const CConfigPageEntry& EntryOf(const char* section) { return *FindConfigPage(QString::fromLatin1(section)); }

// The grid's margin inside the page, in dialog units.
constexpr int kGridMargin = 7;

} // namespace

std::span<const CConfigPageEntry> ConfigPageTable() { return kConfigPages; }

// A linear scan in table order that compares case-sensitively: "RTOS" finds its entry, "rtos"
// finds nothing.
const CConfigPageEntry* FindConfigPage(const QString& section)
{
    for (const CConfigPageEntry& entry : kConfigPages)
        if (section == QLatin1String(entry.section))
            return &entry;
    return nullptr;
}

CConfigSectionPage* MakeConfigPage(CMoxDoc& doc, const QString& section, QWidget* parent)
{
    const CConfigPageEntry* entry = FindConfigPage(section);
    // Null for an unknown section, so callers must check it before showing the page.
    return entry ? entry->make(doc, parent) : nullptr;
}

CConfigSectionPage::CConfigSectionPage(CMoxDoc& doc, const CConfigPageEntry& entry, QWidget* parent)
    : QWidget(parent), m_section(QString::fromLatin1(entry.section)), m_caption(QString::fromLatin1(entry.caption))
{
    setWindowTitle(m_caption);
    // A panel of its own colour on whatever pane holds it.
    QPalette own = palette();
    // Copies the application palette's window colour into the page's own palette, and
    // autoFillBackground makes the page paint it, so the pane behind does not show through.
    own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(own);
    setAutoFillBackground(true);

    // An embedded page has no window frame: its caption is drawn as a title bar.
    m_captionBar = new QLabel(m_caption, this);
    m_captionBar->setAutoFillBackground(true);
    QPalette captionPalette = m_captionBar->palette();
    // The caption bar takes the selection highlight colours, so it reads as a title bar in any
    // palette.
    captionPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    captionPalette.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    m_captionBar->setPalette(captionPalette);
    QFont bold = m_captionBar->font();
    bold.setBold(true);
    m_captionBar->setFont(bold);
    m_captionBar->setContentsMargins(6, 3, 6, 3);

    m_grid = new CMyGrid(doc, this);

    // Only the width of the converted size is used, and it serves for all four margins.
    const int margin = DialogUnitsToPixels(QSize(kGridMargin, kGridMargin)).width();
    auto* body = new QVBoxLayout;
    body->setContentsMargins(margin, margin, margin, margin);
    body->addWidget(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_captionBar);
    layout->addLayout(body);

    // Filled once, as the page opens; a refused value refills this grid from the project.
    m_grid->Fill(kConfigType, m_section);
    // Must follow Fill, because FitGridHeight sums the heights of the rows Fill created.
    FitGridHeight(DialogUnitsToPixels(entry.gridSize));
}

void CConfigSectionPage::FitGridHeight(const QSize& least)
{
    // Starts from the frame at top and bottom, then adds every row's height. The grid gets the
    // larger of this total and the least height: with a 1 px frame and three 20 px rows the total
    // is 62, so a least height of 90 px gives 90. With more rows than fit, the grid grows instead
    // of scrolling.
    int rows = 2 * m_grid->frameWidth();
    for (int row = 0; row < m_grid->rowCount(); ++row)
        rows += m_grid->rowHeight(row);
    m_grid->setMinimumWidth(least.width());
    m_grid->setFixedHeight(std::max(least.height(), rows));
}

void CConfigSectionPage::keyPressEvent(QKeyEvent* event)
{
    // Keys that KeepDialogKey claims go no further; every other key gets QWidget's default
    // handling.
    if (!KeepDialogKey(event))
        QWidget::keyPressEvent(event);
}

// Each subclass only names its tag, which must match the table exactly, case included.
CDirectoryPage::CDirectoryPage(CMoxDoc& doc, QWidget* parent) : CConfigSectionPage(doc, EntryOf("directories"), parent)
{}
CTargetCpuPage::CTargetCpuPage(CMoxDoc& doc, QWidget* parent) : CConfigSectionPage(doc, EntryOf("Target_CPU"), parent)
{}
CRtosPage::CRtosPage(CMoxDoc& doc, QWidget* parent) : CConfigSectionPage(doc, EntryOf("RTOS"), parent) {}
CScreenDriverPage::CScreenDriverPage(CMoxDoc& doc, QWidget* parent)
    : CConfigSectionPage(doc, EntryOf("screen_driver"), parent)
{}
CColorDepthPage::CColorDepthPage(CMoxDoc& doc, QWidget* parent)
    : CConfigSectionPage(doc, EntryOf("Color_Depth"), parent)
{}
CInputOutputPage::CInputOutputPage(CMoxDoc& doc, QWidget* parent)
    : CConfigSectionPage(doc, EntryOf("input_output"), parent)
{}
CImageConversionPage::CImageConversionPage(CMoxDoc& doc, QWidget* parent)
    : CConfigSectionPage(doc, EntryOf("image_conversion"), parent)
{}
CFontPage::CFontPage(CMoxDoc& doc, QWidget* parent) : CConfigSectionPage(doc, EntryOf("fonts"), parent) {}
CStringPage::CStringPage(CMoxDoc& doc, QWidget* parent) : CConfigSectionPage(doc, EntryOf("strings"), parent) {}
CMiscellaneousPage::CMiscellaneousPage(CMoxDoc& doc, QWidget* parent)
    : CConfigSectionPage(doc, EntryOf("Miscellaneous"), parent)
{}
