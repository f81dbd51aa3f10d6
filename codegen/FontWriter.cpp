/*
 * Writes the two font files, hmi_res_font.h and its data file, and runs the checks that come
 * before them. CheckFontsToGenerate and CheckFontsDeclared only read the project and report
 * faults. WriteFontHeader defines one number per font of the font list, in list order, and
 * declares the font table extern. WriteFontData wraps WriteFontTables, which pairs each font
 * element with its range list and renders its glyphs through WriteFontRanges. It then appends that
 * font's property and range tables, and finally one row per font into the font table. Faults go
 * through the context's Report, so one run can gather several of them.
 */
#include "codegen/FontWriter.h"

#include "codegen/FontRanges.h"
#include "codegen/GeneratedNames.h"
#include "codegen/GlyphSource.h"
#include "codegen/TextFormat.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const QString kRangeKey = QStringLiteral("range");
const QString kFontTableName = QLatin1StringView(kHmiFontTable);
const QString kFontTableType = QStringLiteral("HMI_FONT_STR");

// The declaration with a blank dimension, then the rows between braces.
void AppendTable(QString& out, bool isStatic, const QString& type, const QString& name, const QString& rows)
{
    // The dimension is a single blank, so the C compiler sizes the array from the rows between the
    // braces.
    out += FormatArrayDeclaration(QString(), isStatic, type, true, name, {QStringLiteral(" ")}, true, true);
    out += u'{';
    out += kCrlf;
    out += rows;
    out += QLatin1StringView("};");
    out += kCrlf;
}

// The cell height of a font of the font list, the one its glyphs are rendered in; 0 when the
// list has no such font.
uint32_t FontCellHeight(const CMoxDoc& doc, const QString& name)
{
    CFontDesc desc;
    // The cell height is the magnitude of FontHeightFor's result, so heights of -16 and 16 both
    // give 16. Widening to int64_t before std::abs keeps the most negative 32-bit value from
    // overflowing.
    return doc.GetFontLogFont(name, desc) ? static_cast<uint32_t>(std::abs(int64_t(FontHeightFor(desc.lfHeight)))) : 0;
}

void ReportNoFontToGenerate(const CGenContext& context)
{
    context.Report(QStringLiteral("Generate font is on, but the project has no font to generate! Add a font, or "
                                  "turn 'Generate font' off"));
}

// The font elements in collection order and the range list of each; false, reported, when
// there is none or a font's 'Font Range' is no range list.
bool SelectFontRanges(const CGenContext& context, QStringList& names, QList<QStringList>& rangeLists)
{
    // A failed selection and an empty one both end with the same single message.
    if (!context.SelectElements(kFontType, {kName, kRangeKey}, {}, names, rangeLists) || names.isEmpty()) {
        ReportNoFontToGenerate(context);
        return false;
    }
    // Names and lists are paired by index later on. A count mismatch means some font's range
    // attribute did not come back as a list, so no pairing can be trusted.
    if (names.size() != rangeLists.size()) {
        context.Report(QStringLiteral("The 'Font Range' attribute of a font is not a range list! Please check the "
                                      "fonts' 'Font Range' attributes"));
        return false;
    }
    return true;
}

void ReportFontCannotBeOpened(const CGenContext& context, const QString& name)
{
    context.Report(QStringLiteral("Font ") + name
                   + QStringLiteral(" cannot be opened! Please check its 'Font name' and 'Font size' attributes"));
}

} // namespace

// Every font is checked even after a fault, so that all faults are reported in one run.
bool CFontWriter::CheckFontsToGenerate() const
{
    QStringList names;
    QList<QStringList> rangeLists;
    if (!SelectFontRanges(m_context, names, rangeLists))
        return false;
    bool ok = true;
    bool renderable = false;
    std::vector<CFontRange> ranges;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // A font element missing from the font list is written without glyphs, but its
        // ranges are what the designer shows all the same.
        if (const CNamedFont* entry = m_context.Doc().FindFont(names[i])) {
            if (entry->HasFont()) {
                renderable = true;
            } else {
                ReportFontCannotBeOpened(m_context, names[i]);
                ok = false;
            }
        }
        // CheckFontRanges comes before && ok, so it still runs, and reports, once ok is already
        // false.
        ok = CheckFontRanges(m_context, names[i], rangeLists[i], ranges) && ok;
    }
    // The no-font message is added only when nothing else failed; otherwise the earlier reports
    // explain the false result.
    if (ok && !renderable) {
        ReportNoFontToGenerate(m_context);
        return false;
    }
    return ok;
}

bool CFontWriter::CheckFontsDeclared() const
{
    QStringList textFonts;
    m_context.SelectElements(kTextType, {QStringLiteral("fontID")}, {}, textFonts);
    textFonts.removeAll(QString()); // a text without a font is refused by its table
    // With duplicates removed, each missing font is named once in the message.
    textFonts.removeDuplicates();
    if (textFonts.isEmpty())
        return true;
    QFile file(m_context.OutputDirectory() + QStringLiteral("hmi_res_font.h"));
    const bool found = file.open(QIODevice::ReadOnly);
    QSet<QString> declared;
    // MultilineOption makes ^ match at every line start. Leading blanks and blanks after # are
    // allowed, and the macro name is capture 1. The regex is static, so it is compiled only once.
    static const QRegularExpression define(QStringLiteral("^[ \\t]*#[ \\t]*define[ \\t]+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::MultilineOption);
    if (found) {
        // Reading the file as Latin-1 maps every byte to a character, and the macro names the
        // regex can capture are plain ASCII.
        const QString header = QString::fromLatin1(file.readAll());
        for (auto it = define.globalMatch(header); it.hasNext();)
            declared.insert(it.next().captured(1));
    }
    QStringList missing;
    for (const QString& font : textFonts) {
        // Fonts are compared by the identifier ElementId gives them, which is the form the header
        // defines.
        if (!declared.contains(ElementId(font)))
            missing << u'"' + font + u'"';
    }
    if (missing.isEmpty())
        return true;
    const QString fonts = (missing.size() == 1 ? QStringLiteral("the font ") : QStringLiteral("the fonts "))
        + missing.join(QStringLiteral(", "));
    // found is false both when the header is absent and when it cannot be opened; either way the
    // second message is used.
    m_context.Report(found ? QStringLiteral("The texts use %1, which the output folder's hmi_res_font.h does not "
                                            "declare. Tick \"Generate font\" to write the font files anew.")
                                 .arg(fonts)
                           : QStringLiteral("The texts use %1, but the output folder has no hmi_res_font.h to "
                                            "declare %2. Tick \"Generate font\" to write the font files.")
                                 .arg(fonts, missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")));
    return false;
}

// Font numbers are indices into GetFontNames' order, starting at 0. The function always returns
// true.
bool CFontWriter::WriteFontHeader(QString& out)
{
    WriteHeaderGuard(QLatin1StringView(kResFontHeaderGuard), out);
    QStringList fonts;
    m_context.Doc().GetFontNames(fonts);
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += FormatNumberDefine(ElementId(fonts[i]), static_cast<int32_t>(i), 1);
    for (const auto& [name, value] : FontHeaderConstants())
        out += FormatDefineLine(QLatin1StringView(name), QLatin1StringView(value));
    out += kCrlf;
    // The extern dimension is the number of fonts in the font list.
    out += FormatArrayDeclaration(QStringLiteral("extern"), false, kFontTableType, true, kFontTableName,
                                  {FormatInt(fonts.size())}, true, false);
    out += kCrlf;
    out += QLatin1StringView("#endif");
    return true;
}

// The guard, the includes and the #endif are written even when the tables fail, so out always
// holds a complete file; only the return value reports failure.
bool CFontWriter::WriteFontData(QString& out)
{
    WriteHeaderGuard(QLatin1StringView(kResFontDataGuard), out);
    out += QLatin1StringView("#include \"hmi_engine.h\"");
    out += kCrlf;
    out += QLatin1StringView("#include \"hmi_res_font.h\"");
    out += kCrlf;
    const bool written = WriteFontTables(out);
    out += kCrlf;
    out += QLatin1StringView("#endif");
    out += kCrlf;
    out += kCrlf;
    return written;
}

bool CFontWriter::WriteFontTables(QString& out)
{
    CMoxDoc& doc = m_context.Doc();
    QStringList names;
    QList<QStringList> rangeLists;
    if (!SelectFontRanges(m_context, names, rangeLists))
        return false;

    bool rendered = false;
    bool failed = false;
    QString fontRows;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // A font element missing from the font list gets height 0, which still goes into its font
        // table row.
        const uint32_t cellHeight = FontCellHeight(doc, name);
        out += FormatCommentLine(QStringLiteral("/*Font char bitmap data  "));
        CFontRangeTexts texts;
        // A font element missing from the font list is written without glyphs.
        if (const CNamedFont* entry = doc.FindFont(name)) {
            if (entry->HasFont()) {
                CPlatformGlyphSource source(*entry->GetFont());
                rendered = true;
                // The glyph arrays are megabytes: they are written straight after the text so far.
                texts.glyphArrays = std::move(out);
                // A failing font does not stop the loop: the remaining fonts and the font table
                // are still written.
                failed |= !WriteFontRanges(m_context, name, rangeLists[i], &source, int32_t(cellHeight), texts);
                out = std::move(texts.glyphArrays);
            } else {
                ReportFontCannotBeOpened(m_context, name);
                failed = true;
            }
        }

        out += FormatCommentLine(QStringLiteral("/*Font char property table  "));
        // A font without rendered glyphs has no property rows, so no property table is written for
        // it.
        if (!texts.propRows.isEmpty())
            AppendTable(out, true, QStringLiteral("HMI_FONT_CHAR_PROP"), FontPropTableName(name), texts.propRows);
        const QString rangeTable = FontRangeTableName(name);
        // The range table is emitted only when there are entries; otherwise the font's row points
        // to NULL instead of a name.
        if (texts.entryCount > 0) {
            out += FormatCommentLine(QStringLiteral("/*Font char range  "));
            AppendTable(out, true, QStringLiteral("HMI_FONT_RANGE_STR"), rangeTable, texts.rangeRows);
        }

        // For example, 3 range entries and a cell height of 16 give {3,16,} followed by the range
        // table's name and a closing brace. With no entries the third field is NULL.
        const QString row = u'{' + FormatInt(texts.entryCount) + u',' + FormatInt(cellHeight) + u','
            + (texts.entryCount > 0 ? rangeTable : QStringLiteral("NULL")) + u'}';
        fontRows += FormatTableEntry(row, i == 0);
    }
    out += FormatCommentLine(QStringLiteral("/*Font char table  "));
    // Not static: the header declares the table extern for the engine.
    AppendTable(out, false, kFontTableType, kFontTableName, fontRows);
    // Nothing was rendered, yet no failure was reported, so this message is the only explanation
    // the user gets.
    if (!rendered && !failed)
        ReportNoFontToGenerate(m_context);
    return rendered && !failed;
}
