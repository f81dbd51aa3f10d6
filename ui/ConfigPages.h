#pragma once
// The configuration pages the right pane shows in the Configure tab, one per section of the
// project's configuration: each a captioned panel holding the section's property grid.
// They are embedded children: Enter and Esc never close them.

#include "ui/ActiveDocument.h"
#include <QString>
#include <QWidget>

#include <functional>
#include <span>

class CMoxDoc;
class CMyGrid;

class CConfigSectionPage : public QWidget
{
    Q_OBJECT
public:
    CConfigSectionPage(const QString& section, const QString& caption, QWidget* parent = nullptr);

    const QString& Section() const { return m_section; }
    const QString& Caption() const { return m_caption; }
    CMyGrid* Grid() const { return m_grid; }

protected:
    CMoxDoc* GetDocument() { return m_pDoc.Get(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_section;
    QString m_caption;
    CDocumentRef m_pDoc;
    CMyGrid* m_grid = nullptr;
};

#define ZL_CONFIG_PAGE(Class)                                                                                          \
    class Class : public CConfigSectionPage                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Class(QWidget* parent = nullptr);                                                                     \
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

struct CConfigPageEntry
{
    const char* section; // the config child's tag, compared exactly
    std::function<CConfigSectionPage*(QWidget*)> make;
};

std::span<const CConfigPageEntry> ConfigPageTable();
// A new page for section, or null when the section has none.
CConfigSectionPage* MakeConfigPage(const QString& section, QWidget* parent);
