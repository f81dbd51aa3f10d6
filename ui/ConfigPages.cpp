#include "ui/ConfigPages.h"

#include "ui/ActiveDocument.h"
#include "ui/GridBridge.h"
#include "ui/MyGrid.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The section grids' size: room for a dozen rows and their titles.
constexpr QSize kGridSize(440, 300);

} // namespace

CConfigSectionPage::CConfigSectionPage(const QString& section, const QString& caption, QWidget* parent)
    : QWidget(parent), m_section(section), m_caption(caption)
{
    setWindowTitle(caption);
    // The page's caption bar, then its grid.
    auto* frame = new QGroupBox(caption, this);
    m_grid = new CMyGrid(frame);
    m_grid->setMinimumSize(kGridSize);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(m_grid);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    // Filled once, as the page opens; a refused value refills this grid from the project.
    if (GetDocument() != nullptr)
        m_grid->Fill(kConfigType, section);
}

void CConfigSectionPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QWidget::keyPressEvent(event);
}

CDirectoryPage::CDirectoryPage(QWidget* parent) : CConfigSectionPage("directories", "Directory", parent) {}
CTargetCpuPage::CTargetCpuPage(QWidget* parent) : CConfigSectionPage("Target_CPU", "Target CPU", parent) {}
CRtosPage::CRtosPage(QWidget* parent) : CConfigSectionPage("RTOS", "RTOS", parent) {}
CScreenDriverPage::CScreenDriverPage(QWidget* parent) : CConfigSectionPage("screen_driver", "Screen Driver", parent) {}
CColorDepthPage::CColorDepthPage(QWidget* parent) : CConfigSectionPage("Color_Depth", "Color Depth", parent) {}
CInputOutputPage::CInputOutputPage(QWidget* parent) : CConfigSectionPage("input_output", "Input/Output", parent) {}
CImageConversionPage::CImageConversionPage(QWidget* parent)
    : CConfigSectionPage("image_conversion", "Image Conversion", parent)
{}
CFontPage::CFontPage(QWidget* parent) : CConfigSectionPage("fonts", "Font", parent) {}
CStringPage::CStringPage(QWidget* parent) : CConfigSectionPage("strings", "String", parent) {}
CMiscellaneousPage::CMiscellaneousPage(QWidget* parent) : CConfigSectionPage("Miscellaneous", "Misscellaneous", parent)
{}

namespace {

template <typename T> CConfigSectionPage* Make(QWidget* parent) { return new T(parent); }

const CConfigPageEntry kConfigPages[] = {
    {"directories", Make<CDirectoryPage>},
    {"Target_CPU", Make<CTargetCpuPage>},
    {"RTOS", Make<CRtosPage>},
    {"screen_driver", Make<CScreenDriverPage>},
    {"Color_Depth", Make<CColorDepthPage>},
    {"input_output", Make<CInputOutputPage>},
    {"image_conversion", Make<CImageConversionPage>},
    {"fonts", Make<CFontPage>},
    {"strings", Make<CStringPage>},
    {"Miscellaneous", Make<CMiscellaneousPage>},
};

} // namespace

std::span<const CConfigPageEntry> ConfigPageTable() { return kConfigPages; }

CConfigSectionPage* MakeConfigPage(const QString& section, QWidget* parent)
{
    for (const CConfigPageEntry& entry : kConfigPages)
        if (section == QLatin1String(entry.section))
            return entry.make(parent);
    return nullptr;
}
