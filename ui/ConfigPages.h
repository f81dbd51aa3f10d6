#pragma once
// The configuration pages the right pane shows in the Configure tab, one per section of the
// project's configuration: each a captioned panel holding the section's property grid. One
// page class driven by a table; the per-section classes only name their section.
// They are embedded children: Enter and Esc never close them.

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>

class CMoxDoc;
class CMyGrid;
class QLabel;

struct CConfigPageEntry
{
    const char* section; // the config child's tag, compared exactly
    const char* caption;
    QSize gridSize; // dialog units
    std::function<class CConfigSectionPage*(CMoxDoc&, QWidget*)> make;
};

std::span<const CConfigPageEntry> ConfigPageTable();
// The entry of a section; null when the section has no page.
const CConfigPageEntry* FindConfigPage(const QString& section);
// A new page for section, or null when the section has none.
CConfigSectionPage* MakeConfigPage(CMoxDoc& doc, const QString& section, QWidget* parent);

class CConfigSectionPage : public QWidget
{
    Q_OBJECT
public:
    CConfigSectionPage(CMoxDoc& doc, const CConfigPageEntry& entry, QWidget* parent = nullptr);

    const QString& Section() const { return m_section; }
    const QString& Caption() const { return m_caption; }
    QLabel* CaptionBar() const { return m_captionBar; }
    CMyGrid* Grid() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The grid shows every row; the section's size is the least it takes.
    void FitGridHeight(const QSize& least);

    QString m_section;
    QString m_caption;
    QLabel* m_captionBar = nullptr;
    CMyGrid* m_grid = nullptr;
};

#define ZL_CONFIG_PAGE(Class)                                                                                          \
    class Class : public CConfigSectionPage                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Class(CMoxDoc& doc, QWidget* parent = nullptr);                                                       \
    };

ZL_CONFIG_PAGE(CDirectoryPage)
ZL_CONFIG_PAGE(CTargetCpuPage)
ZL_CONFIG_PAGE(CRtosPage)
ZL_CONFIG_PAGE(CScreenDriverPage)
ZL_CONFIG_PAGE(CColorDepthPage)
ZL_CONFIG_PAGE(CInputOutputPage)
ZL_CONFIG_PAGE(CImageConversionPage)
ZL_CONFIG_PAGE(CFontPage)
ZL_CONFIG_PAGE(CStringPage)
ZL_CONFIG_PAGE(CMiscellaneousPage)

#undef ZL_CONFIG_PAGE
