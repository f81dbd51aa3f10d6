// The fills, containers, pages and layers of hmi_application_data.dac.

#include "codegen/ApplicationData.h"

#include "codegen/ApplicationDataTable.h"
#include "codegen/ElementIdHeader.h"
#include "codegen/ElementQueries.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

namespace {
const QString kFillType = QStringLiteral("fill_rect");

// Static (0) and dynamic (1) fill rectangles.
const CTableSpec kFillCoordTables[] = {
    {"/*Static Fill coordinate ", "HMI_COORDINATE_STR", true, kHmiFillsStaticXyTable, "HMI_STATIC_FILL_PAGES_NUMBER"},
    {"/*Dynamic Fill coordinate ", "HMI_COORDINATE_STR", false, kHmiFillsDynXyTable, "HMI_DYN_FILL_PAGES_NUMBER"},
};
// Indexed by the dynamic flag, as the coordinate tables are: the static table is declared const,
// the dynamic one is not.
const CTableSpec kFillPropTables[] = {
    {"/*StaticFILL width,heigh,colour ", "HMI_FILL_PAGE_STR", true, kHmiFillsStaticPropTable,
     "HMI_STATIC_FILL_PAGES_NUMBER"},
    {"/*Dynamic FILL width,heigh,colour ", "HMI_FILL_PAGE_STR", false, kHmiFillsDynPropTable,
     "HMI_DYN_FILL_PAGES_NUMBER"},
};
const CTableSpec kDynContainerTable{"/*Dynamic widget initial  ", "HMI_DYN_CONTAINER_DATA_STR", false,
                                    kHmiDynContainerTable, "HMI_DYN_CONTAINERS_NUMBER"};
// Has no name of its own: every child list is opened through the constructor that takes a name, so
// each container or page gets its own array. The dimension is a blank, not a count macro.
const CTableSpec kChildList{nullptr, "HMI_OBJECT_PROP_STR", true, "", " "};
const CTableSpec kStaticContainerTable{"/*Widget table info  ", "HMI_CONTAINER_STR", true, kHmiStaticContainerTable,
                                       "HMI_ALL_STATIC_CONTAINERS_NUMBER"};
const CTableSpec kPageTable{nullptr, "HMI_PAGE_TABLE_STR", true, kHmiPageTable, "HMI_PAGES_NUMBER"};

// A key and value pair for Select and SelectElementNames: "true" picks the static containers,
// "false" the dynamic ones.
QStringList StaticModeFilter(bool isStatic)
{
    return {QStringLiteral("static_mode"), isStatic ? QStringLiteral("true") : QStringLiteral("false")};
}

// Builds the macro of one layer's property, for example layer 0 with "HIGHEST_PRIORITY" gives
// "HMI_LAYER_0_HIGHEST_PRIORITY".
QString LayerMacro(int layer, const char* what)
{
    return QStringLiteral("HMI_LAYER_") + FormatInt(layer) + QLatin1Char('_') + QLatin1String(what);
}
} // namespace

// Select returns a flat list of (x, y, name) triples. A fill that fails CheckNameXY loses its row
// and makes the result false, but the loop goes on so every bad fill is reported. The table's "};"
// is written when table goes out of scope at the return.
bool CApplicationDataWriter::WriteFillCoordTable(bool dynamic, QString& out)
{
    const QStringList values =
        Select(kFillType, {QStringLiteral("x"), QStringLiteral("y"), kName}, FillGroupFilters(dynamic));
    CTableWriter table(out, kFillCoordTables[dynamic]);
    bool ok = true;
    // "i + 2 < size" stops at the last whole triple, so a short tail is never read.
    for (qsizetype i = 0; i + 2 < values.size(); i += 3) {
        const QString& name = values[i + 2];
        if (!CheckNameXY(m_context, name, values[i], values[i + 1])) {
            ok = false;
            continue;
        }
        table.Entry(QStringLiteral("{") + FormatWholeNumber(values[i]) + QLatin1Char(',')
                        + FormatWholeNumber(values[i + 1]) + QLatin1Char('}'),
                    DataName(name));
    }
    return ok;
}

// Reads (width, height, drawColor, name, fill_mode) quintuples with the same filters as the
// coordinate table. It drops no row and always returns true; the name and position check belongs
// to WriteFillCoordTable.
bool CApplicationDataWriter::WriteFillPropTable(bool dynamic, QString& out)
{
    const QStringList values = Select(kFillType,
                                      {QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("drawColor"),
                                       kName, QStringLiteral("fill_mode")},
                                      FillGroupFilters(dynamic));
    CTableWriter table(out, kFillPropTables[dynamic]);
    for (qsizetype i = 0; i + 4 < values.size(); i += 5) {
        // Only a Normal fill is drawn: another keeps its row, at its identifier's place, with
        // an empty rectangle, so that the engine draws nothing for it.
        const bool drawn = values[i + 4] == QLatin1String("Normal");
        // Any fill_mode other than exactly "Normal", an empty one included, gives the row
        // {0,0,colour}.
        const QString width = drawn ? FormatWholeNumber(values[i]) : QStringLiteral("0");
        const QString height = drawn ? FormatWholeNumber(values[i + 1]) : QStringLiteral("0");
        // FillColorValue turns the colour into "0" for black or malformed input and "255" for any
        // other colour.
        table.Entry(QStringLiteral("{") + width + QLatin1Char(',') + height + QLatin1Char(',')
                        + FillColorValue(values[i + 2]) + QLatin1Char('}'),
                    DataName(values[i + 3]));
    }
    return true;
}

// Writes one row per dynamic container, in collection order, from (widget_index, name) pairs, and
// always returns true.
bool CApplicationDataWriter::WriteDynContainerTable(QString& out)
{
    const QStringList values = Select(kContainerType, {QStringLiteral("widget_index"), kName}, StaticModeFilter(false));
    CTableWriter table(out, kDynContainerTable);
    for (qsizetype i = 0; i + 1 < values.size(); i += 2) {
        const QString& name = values[i + 1];
        // The child shown first; HMI_NB_ELEMENTS, which stands for none, when there is no
        // child at that index (or no relation node at all: every container keeps its row).
        const int32_t index = Wtoi(values[i]);
        QStringList children;
        m_context.RelationChildren(kContainerType, name, children);
        // For example widget_index "2" with three children names the third child's identifier;
        // "3", "-1" or a non-number read as 0 with no children all fall back to HMI_NB_ELEMENTS.
        table.Entry(index >= 0 && index < children.size() ? ElementId(children[index])
                                                          : QStringLiteral("HMI_NB_ELEMENTS"),
                    DataName(name));
    }
    return true;
}

// Writes one list per element that has at least one child. An element without a relation node or
// without children gets no array; the tables that point at these lists use ChildCount, which gives
// 0 in both cases, and write NULL there, so each named list exists.
bool CApplicationDataWriter::WriteChildLists(const QString& type, const QStringList& names, QString& out)
{
    for (const QString& name : names) {
        QStringList children;
        if (!m_context.RelationChildren(type, name, children) || children.isEmpty())
            continue;
        // The list's "};" is written at the end of each pass, when list goes out of scope.
        CTableWriter list(out, kChildList, ChildListName(name));
        for (const QString& child : children)
            list.Entry(QStringLiteral("{") + ElementId(child) + QLatin1Char('}'));
    }
    return true;
}

// The failed lookup is not told apart from an empty one: both leave children empty and give 0.
int CApplicationDataWriter::ChildCount(const QString& type, const QString& name) const
{
    QStringList children;
    m_context.RelationChildren(type, name, children);
    return int(children.size());
}

// Uses the same filter as WriteStaticContainerTable, so each list written here is a list that
// table names.
bool CApplicationDataWriter::WriteContainerChildLists(QString& out)
{
    return WriteChildLists(kContainerType, SelectElementNames(m_context, kContainerType, StaticModeFilter(true)), out);
}

bool CApplicationDataWriter::WriteStaticContainerTable(QString& out)
{
    const QStringList names = SelectElementNames(m_context, kContainerType, StaticModeFilter(true));
    CTableWriter table(out, kStaticContainerTable);
    for (const QString& name : names) {
        const int count = ChildCount(kContainerType, name);
        const QString list = count > 0 ? ChildListName(name) : QStringLiteral("NULL");
        // For example a container with three children gives "{{3,<its child list>}}", one with
        // none "{{0,NULL}}". The label is the bare name, not DataName.
        table.Entry(QStringLiteral("{{") + FormatInt(count) + QLatin1Char(',') + list + QStringLiteral("}}"), name);
    }
    return true;
}

bool CApplicationDataWriter::WritePageContainerLists(QString& out)
{
    // No filter: every page, matching the rows of WritePageTable.
    return WriteChildLists(kPageType, SelectElementNames(m_context, kPageType), out);
}

bool CApplicationDataWriter::WritePageTable(QString& out)
{
    // Reads (priority, name, layer) triples; the rows have no label lines.
    const QStringList values = Select(kPageType, {QStringLiteral("priority"), kName, QStringLiteral("layer")});
    CTableWriter table(out, kPageTable);
    for (qsizetype i = 0; i + 2 < values.size(); i += 3) {
        const QString& name = values[i + 1];
        // Same rule as the child lists: a page with no children points at NULL, one with children
        // at the list WritePageContainerLists wrote.
        const int count = ChildCount(kPageType, name);
        const QString list = count > 0 ? ChildListName(name) : QStringLiteral("NULL");
        const QString layerId = LayerId(values[i + 2]);
        table.Entry(QStringLiteral("{") + FormatWholeNumber(values[i]) + QLatin1Char(',') + layerId
                    + QStringLiteral(",{") + FormatInt(count) + QLatin1Char(',') + list + QStringLiteral("}}"));
    }
    return true;
}

bool CApplicationDataWriter::LayerHasPage(int layer)
{
    // Layers count from 0 here but pages name them from "layer1", so layer 0 is matched against
    // "layer1".
    const QString layerName = QStringLiteral("layer") + FormatInt(layer + 1);
    return !SelectElementNames(m_context, kPageType, {QStringLiteral("layer"), layerName}).isEmpty();
}

bool CApplicationDataWriter::WriteLayerTables(QString& out)
{
    out += FormatCommentLine(QStringLiteral("/*Layer info  "));
    // Declares one active page identifier array per layer, sized by that layer's HIGHEST_PRIORITY
    // macro and wrapped in a count section of it.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const QString highest = LayerMacro(layer, "HIGHEST_PRIORITY");
        out += WrapCountSection(highest,
                                FormatArrayDeclaration(QString(), true, QStringLiteral("HMI_PAGE_ID_STR"), false,
                                                       ActivePageIdName(layer), {highest}, true, false));
    }
    out += kCrlf;
    QString table = FormatArrayDeclaration(QString(), true, QStringLiteral("HMI_LAYER_TABLE_STR"), true,
                                           QLatin1StringView(kHmiLayerTable), {QStringLiteral("HMI_ALL_LAYERS_NUMBER")},
                                           true, true);
    table += QStringLiteral("{") + kCrlf;
    // A layer's row stays only when a page is on it; the first row that stays has no comma.
    bool firstKept = true;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const QString highest = LayerMacro(layer, "HIGHEST_PRIORITY");
        const QStringList fields{LayerMacro(layer, "MAX_W_LENGTH"), LayerMacro(layer, "MAX_H_LENGTH"), highest,
                                 ActivePageIdName(layer)};
        const bool kept = LayerHasPage(layer);
        // Each row sits under "#if" of its HIGHEST_PRIORITY macro, so the preprocessor leaves it
        // out when that macro is zero.
        table += QStringLiteral("#if ") + highest + kCrlf;
        table +=
            FormatTableEntry(JoinStrings(fields, QStringLiteral(","), false, QStringLiteral("{"), QStringLiteral("}")),
                             kept && firstKept);
        table += QStringLiteral("#endif") + kCrlf;
        // Once a kept layer has been written, firstKept stays false for every later layer.
        firstKept = firstKept && !kept;
    }
    table += QStringLiteral("};") + kCrlf;
    // With no page there is no row, and C has no array of none: the table stands out of the build.
    out += firstKept ? WrapCountSection(QStringLiteral("HMI_ALL_LAYERS_NUMBER"), table) : table;
    return true;
}
