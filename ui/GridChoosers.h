#pragma once
// The choosers the property grid's button rows open: file and folder pickers, the colour
// chooser, the font dialog, the Select Element dialog and the Font Range Select dialog. One
// seam, so that tests script the answers and never block on a modal dialog.

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// What the font dialog returns, in the terms the project stores.
struct CChosenFont
{
    QString faceName;
    int pixelHeight = 0; // cell height at 96 dpi
    int pointSize = 0;
    bool bold = false;
    int charSet = 0;
    bool italic = false;
    bool strikeout = false;
    bool underline = false;
    QColor colour = Qt::black;
};

// Select Element dialog kinds: which element types it offers.
constexpr int SELECT_KIND_ELEMENT = 0; // container, fill_rect, page, image, text
constexpr int SELECT_KIND_EVENT = 1;   // stand_event, custom_event
constexpr int SELECT_KIND_WIDGET = 4;  // container

class IGridChoosers
{
public:
    virtual ~IGridChoosers() = default;
    // Each returns false when the user cancelled; the out argument is then untouched.
    virtual bool ChooseImageFile(QString& path) = 0;
    virtual bool ChooseDirectory(QString& path) = 0;
    virtual bool PickColor(QColor& colour) = 0;
    virtual bool ChooseFont(CChosenFont& font) = 0;
    // name: the chosen element's name, "" when none was chosen.
    virtual bool SelectElement(int kind, QString& name) = 0;
    // ranges: the font's "lo,hi" items; rows: the (lo, hi) cell texts as confirmed.
    virtual bool SelectFontRanges(const QStringList& ranges, QList<QPair<QString, QString>>& rows) = 0;
};

// Installs choosers (not owned); null restores the default, the platform's dialogs.
void SetGridChoosers(IGridChoosers* choosers);
IGridChoosers& GridChoosers();
