// The texts of hmi_application_data.dac: the slots of the editable texts, the arrays of the
// static texts, the text tables and the position tables.

#include "codegen/ApplicationData.h"

#include "codegen/ApplicationDataTable.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/ValueRules.h"
#include "platform/TextUtil.h"

namespace {
const QString kText = QStringLiteral("text");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// Keys of the character data and of the text tables, in the order their values come.
const QStringList kCharKeys{QStringLiteral("NumberChars"), QStringLiteral("teststring"),
                            QStringLiteral("textscrollmode"), kName};
// The value order WriteTextPropTable indexes: 0 width, 1 fontID, 2 NumberChars, 3 textscrollmode,
// 4 alignment, 5 name, 6 drawMode, 7 static_mode.
const QStringList kTableKeys{QStringLiteral("width"),       QStringLiteral("fontID"),
                             QStringLiteral("NumberChars"), QStringLiteral("textscrollmode"),
                             QStringLiteral("alignment"),   kName,
                             QStringLiteral("drawMode"),    QStringLiteral("static_mode")};
// The value order WriteTextXyTable indexes: 0 x, 1 y, 2 drawColor, 3 name, 4 alignment, 5 width.
const QStringList kXyKeys{QStringLiteral("x"),         QStringLiteral("y"),    QStringLiteral("drawColor"), kName,
                          QStringLiteral("alignment"), QStringLiteral("width")};

// One array that is not const and holds the slots of every editable text back to back; the text
// property table points into it at each text's offset. It has no count macro.
const CTableSpec kEditTextData{"/*Dynamic text string  ", "HMI_CHAR_STR", false, kHmiEditTextData, ""};
// One const array per static text, named through the constructor that takes a name; it has no
// title and no count macro.
const CTableSpec kStaticTextArray{nullptr, "HMI_CHAR_STR", true, "", ""};
// Editable (0) and static (1) texts.
const CTableSpec kTextPropTables[] = {
    {"/*Editable text info list  ", "HMI_TEXT_PROP_STR", true, kHmiEditTextTable, "HMI_DYN_EDIT_TEXTS_NUMBER"},
    {"/*uneditable text info list  ", "HMI_TEXT_PROP_STR", true, kHmiStaticXyStaticTextTable,
     "HMI_STATIC_TEXTS_NUMBER"},
};
// Fixed editable (0), movable editable (1) and static (2) texts.
const CTableSpec kTextXyTables[] = {
    {"/*Editable text static property  ", "HMI_TEXT_XY_STR", true, kHmiStaticXyEditTextPropTable,
     "HMI_DYN_EDIT_TEXTS_NUMBER-HMI_DYN_XY_EDIT_TEXTS_NUMBER"},
    {"/*Editable text dynamic property  ", "HMI_TEXT_XY_STR", false, kHmiDynXyEditTextPropTable,
     "HMI_DYN_XY_EDIT_TEXTS_NUMBER"},
    {"/*Uneditable text static property  ", "HMI_TEXT_XY_STR", false, kHmiStaticXyStaticTextPropTable,
     "HMI_STATIC_TEXTS_NUMBER"},
};

struct FlagName
{
    const char* value;
    const char* flag;
};
const FlagName kAlignFlags[] = {
    {"Left", "HMI_TEXT_PROP_ALIGN_LEFT"},
    {"Center", "HMI_TEXT_PROP_ALIGN_CENTRE"},
    {"Right", "HMI_TEXT_PROP_ALIGN_RIGHT"},
};
const FlagName kDrawFlags[] = {
    {"Normal", "HMI_TEXT_PROP_DRAW_NORMAL"},
    {"Transparent", "HMI_TEXT_PROP_DRAW_TRANSP"},
    {"Reverse", "HMI_TEXT_PROP_DRAW_REVERSE"},
};

// Matches value exactly and case-sensitively, so "center" gets the otherwise flag, not the
// "Center" one.
template <size_t N> QString FlagOf(const FlagName (&flags)[N], const QString& value, const char* otherwise)
{
    for (const FlagName& f : flags) {
        if (value == QLatin1String(f.value))
            return QString::fromLatin1(f.flag);
    }
    return QString::fromLatin1(otherwise);
}

// An editable text's slot length: NumberChars, when it is given and in its rule's range (a
// negative one would make slots overlap, a longer one an array that does not fit in memory).
bool ReadSlotLength(const QString& numberChars, int32_t& length)
{
    // The rule is looked up once, on the first call, and its range is kept for every later call.
    static const CValueRange range = FindValueRule(kText, QStringLiteral("NumberChars"))->range;
    length = Wtoi(numberChars);
    // An empty NumberChars is refused even though Wtoi would read it as 0.
    return !numberChars.isEmpty() && length >= range.min && length <= range.max;
}
} // namespace

// The item count is count + 1, or count + 3 with scroll; WriteEditTextData advances its offsets by
// the same amount. For example "Hi" with count 4 gives two character items, two 0x00 pads and the
// terminator, 5 items; with count 1 only "H" and the terminator.
QString TextToCharArray(const QString& text, int count, bool scroll)
{
    // A negative count takes the whole text, capped at INT32_MAX so that the size fits in an int.
    if (count < 0)
        count = int(qMin<qsizetype>(text.size(), INT32_MAX));
    QString items;
    // The first item is led by a space, every later one by a comma.
    auto lead = [&items] { return items.isEmpty() ? QStringLiteral(" ") : QStringLiteral(","); };
    int i = 0;
    for (; i < count && i < text.size(); ++i) {
        const QChar unit = text[i];
        items += lead() + QStringLiteral("/*") + CommentChar(unit.unicode()) + QStringLiteral("*/")
            + FormatNumber(unit.unicode(), 4);
    }
    for (; i < count; ++i)
        items += lead() + QStringLiteral("0x00");
    items += lead() + QStringLiteral("'\\0'");
    if (scroll)
        items += QStringLiteral(",0x00,0x00");
    return items;
}

// Only x depends on the alignment and width, through TextAnchorX; y is passed through as read.
bool GetTextAnchorXY(const QString& alignment, const QString& width, const QString& x, const QString& y,
                     uint32_t& anchorX, uint32_t& anchorY)
{
    // The device's unsigned 32-bit coordinates; the value rules keep the anchor within them.
    int64_t anchor = 0;
    if (!TextAnchorX(alignment, width, x, anchor)) {
        anchorX = 0;
        anchorY = 0;
        return false;
    }
    anchorX = uint32_t(anchor);
    anchorY = uint32_t(Wtoi(y));
    return true;
}

// Both the character data and the editable text table take their values from here, so entry k of
// the table and offsets[k] always name the same text.
QStringList CApplicationDataWriter::EditTextValues(const QStringList& keys)
{
    // Texts with a movable position first, then the fixed ones: slot k belongs to entry k.
    return Select(kText, keys, TextFilters(true, true)) + Select(kText, keys, TextFilters(true, false));
}

// Static texts are filtered on static_mode alone, whatever their dynamic_xy; editable texts also
// on dynamic_xy.
QStringList CApplicationDataWriter::TextFilters(bool editable, bool movable) const
{
    if (!editable)
        return {QStringLiteral("static_mode"), kTrue};
    return {QStringLiteral("static_mode"), kFalse, QStringLiteral("dynamic_xy"), movable ? kTrue : kFalse};
}

// Slots are laid out one after another. For example a text of length 4 without scroll, then one of
// length 3 with scroll, get offsets 0 and 5, and a next text would start at 11.
bool CApplicationDataWriter::WriteEditTextData(QStringList& offsets, QString& out)
{
    const QStringList values = EditTextValues(kCharKeys);
    CTableWriter table(out, kEditTextData);
    int64_t offset = 0;
    bool ok = true;
    // Reads (NumberChars, teststring, textscrollmode, name) quadruples; "i + 3 < size" stops at
    // the last whole one.
    for (qsizetype i = 0; i + 3 < values.size(); i += 4) {
        const QString& name = values[i + 3];
        int32_t length = 0;
        if (!ReadSlotLength(values[i], length)) {
            // The message is only given when no check before the build already named this fault.
            if (!m_context.FaultNoted(kText, name, QStringLiteral("NumberChars")))
                m_context.Report(QStringLiteral("Text ") + name + QStringLiteral(" NumberChar invalid!"));
            // A place in the offsets keeps each later text at its own row of the table.
            offsets << QString();
            ok = false;
            continue;
        }
        const bool scroll = values[i + 2] == kTrue;
        table.Entry(TextToCharArray(values[i + 1], length, scroll));
        offsets << FormatInt(offset);
        offset += length + 1 + (scroll ? 2 : 0);
    }
    return ok;
}

bool CApplicationDataWriter::WriteStaticTextArrays(QString& out)
{
    // Each array is preceded by a blank line and closed by its writer's destructor at the end of
    // the pass.
    const QStringList values = Select(kText, kCharKeys, TextFilters(false, false));
    for (qsizetype i = 0; i + 3 < values.size(); i += 4) {
        out += kCrlf;
        CTableWriter array(out, kStaticTextArray, StaticTextName(values[i + 3]));
        // The whole initializer goes on one line, with no lead; a count of -1 keeps the whole text
        // and there is never a scroll tail.
        array.Line(TextToCharArray(values[i + 1], -1, false));
    }
    return true;
}

bool CApplicationDataWriter::WriteTextPropTable(bool editable, const QStringList& offsets, QString& out)
{
    const QStringList values =
        editable ? EditTextValues(kTableKeys) : Select(kText, kTableKeys, TextFilters(false, false));
    CTableWriter table(out, kTextPropTables[editable ? 0 : 1]);
    bool ok = true;
    // k counts every editable entry, skipped ones included, so it stays in step with offsets,
    // where a failed slot keeps an empty place.
    for (qsizetype i = 0, k = 0; i + 7 < values.size(); i += 8, ++k) {
        const QString& width = values[i];
        const QString& numberChars = values[i + 2];
        const QString& name = values[i + 5];
        int32_t length = 0;
        // An editable text needs its slot, which the character data wrote only for a sound length.
        const bool slotOk = !editable || (ReadSlotLength(numberChars, length) && k < offsets.size());
        const bool sized = !width.isEmpty() && !numberChars.isEmpty() && slotOk;
        const auto named = [&](const char* key) { return m_context.FaultNoted(kText, name, QLatin1String(key)); };
        // Each message is only given when no check before the build named a fault of that key.
        if (!sized && !named("NumberChars") && !named("width"))
            m_context.Report(QStringLiteral("Please check text ") + name
                             + QStringLiteral(" NumberChars or Width value!"));
        // A text without a font would name the bare "HMI_" macro, which no compiler accepts.
        const bool hasFont = !values[i + 1].isEmpty();
        if (!hasFont && !named("fontID"))
            m_context.Report(QStringLiteral("Text ") + name + QStringLiteral(" has no font! Please check its fontID."));
        if (!sized || !hasFont) {
            ok = false;
            continue;
        }
        // For example alignment "Center", textscrollmode "true" on an editable text and drawMode
        // "Reverse" give
        // "HMI_TEXT_PROP_ALIGN_CENTRE|HMI_TEXT_PROP_SCROLABLE|HMI_TEXT_PROP_DRAW_REVERSE".
        QString flags = FlagOf(kAlignFlags, values[i + 4], "HMI_TEXT_PROP_ALIGN_LEFT");
        // Static texts have static_mode "true", so they never get the scroll flag, in step with
        // their arrays, which have no scroll tail.
        if (values[i + 3] == kTrue && values[i + 7] == kFalse)
            flags += QStringLiteral("|HMI_TEXT_PROP_SCROLABLE");
        flags += QLatin1Char('|') + FlagOf(kDrawFlags, values[i + 6], "HMI_TEXT_PROP_DRAW_TRANSP");
        const QString font = ElementId(values[i + 1]);
        // An editable text points at its slot in the shared array, for example index 5 for the
        // second text of the slot example above; a static text points at its own array.
        const QString data = editable
            ? QLatin1Char('&') + QLatin1StringView(kHmiEditTextData) + QLatin1Char('[') + offsets[k] + QLatin1Char(']')
            : QStringLiteral("(void *)") + StaticTextName(name);
        table.Entry(QStringLiteral("{(%1),%2,%3,%4,%5}")
                        .arg(flags, FormatWholeNumber(width), font, FormatWholeNumber(numberChars), data));
    }
    return ok;
}

bool CApplicationDataWriter::WriteTextXyTable(bool editable, bool movable, QString& out)
{
    const QStringList values = Select(kText, kXyKeys, TextFilters(editable, movable));
    // Maps the two flags to the three tables: static texts use index 2 whatever movable is,
    // editable ones use 1 when movable and 0 when fixed.
    CTableWriter table(out, kTextXyTables[!editable ? 2 : movable ? 1 : 0]);
    bool ok = true;
    for (qsizetype i = 0; i + 5 < values.size(); i += 6) {
        const QString& name = values[i + 3];
        if (!CheckNameXY(m_context, name, values[i], values[i + 1])) {
            ok = false;
            continue;
        }
        uint32_t x = 0;
        uint32_t y = 0;
        // The result is not checked: an unknown alignment leaves the anchor at (0, 0).
        GetTextAnchorXY(values[i + 4], values[i + 5], values[i], values[i + 1], x, y);
        table.Entry(
            QStringLiteral("{{%1,%2},%3}").arg(QString::number(x), QString::number(y), FillColorValue(values[i + 2])),
            DataName(name));
    }
    return ok;
}
