/*
 * Gives the property grid's choosers a default built on Qt's static dialogs, plus one installable
 * override. GridChoosers returns the installed choosers, or the default when none is set. A
 * cancelled dialog returns false and leaves the out argument unchanged.
 */
#include "ui/GridChoosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

// The platform's own dialogs. The element and range choosers are dialogs of their own;
// until they exist these rows offer nothing.
class CDialogChoosers : public IGridChoosers
{
public:
    bool ChooseImageFile(QString& path) override
    {
        const QString chosen = QFileDialog::getOpenFileName(
            nullptr, QString(), QString(),
            QStringLiteral("Files(*.bmp *.jpg *.tif *.tga *.png *.ico *.pcx *.wmf *.ras *.mng *.raw)"));
        return Take(chosen, path);
    }
    bool ChooseDirectory(QString& path) override
    {
        return Take(QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Select Direction")), path);
    }
    bool PickColor(QColor& colour) override
    {
        // The dialog opens on green. Cancelling returns an invalid colour.
        const QColor chosen = QColorDialog::getColor(Qt::green);
        if (!chosen.isValid())
            return false;
        colour = chosen;
        return true;
    }
    bool ChooseFont(CChosenFont& font) override
    {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok);
        if (!ok)
            return false;
        font.faceName = chosen.family();
        font.pointSize = chosen.pointSize();
        // Converts points to pixels at 96 dpi, rounding half up: 10 pt gives 996 / 72 = 13, and 12
        // pt gives exactly 16.
        font.pixelHeight = (chosen.pointSize() * 96 + 36) / 72;
        // Only exactly QFont::Bold counts as bold. charSet and colour keep their defaults.
        font.bold = chosen.weight() == QFont::Bold;
        font.italic = chosen.italic();
        font.strikeout = chosen.strikeOut();
        font.underline = chosen.underline();
        return true;
    }
    bool SelectElement(int, QString&) override { return false; }
    bool SelectFontRanges(const QStringList&, QList<QPair<QString, QString>>&) override { return false; }

private:
    static bool Take(const QString& chosen, QString& path)
    {
        // A cancelled file or folder dialog returns an empty string.
        if (chosen.isEmpty())
            return false;
        path = chosen;
        return true;
    }
};

CDialogChoosers g_dialogChoosers;
IGridChoosers* g_choosers = nullptr;

} // namespace

void SetGridChoosers(IGridChoosers* choosers) { g_choosers = choosers; }

IGridChoosers& GridChoosers() { return g_choosers ? *g_choosers : g_dialogChoosers; }
