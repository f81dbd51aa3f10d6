#pragma once
// Every name the generated files write: the names made from an element's name, the fixed names
// of the generator (guards, macros, tables, the font header's constants) and the engine's names
// the files use. The writers spell their names here, and the clash check takes its set from here.

#include <QString>
#include <QStringList>

#include <span>

// An identifier the generated files define, with the element it stands for (type and name
// empty for the fixed names of the generator and the engine).
struct CGeneratedIdentifier
{
    QString identifier;
    QString type;
    QString name;
};

// ---- Names made from an element's name

// "HMI_" NAME, upper-cased: the element's member of the element-ID enumeration (a suffix such
// as "_X" goes into name).
QString ElementId(const QString& name);
// "hmi_" name: the C name of an element's data (a picture's array).
QString DataName(const QString& name);
// The child list of a page, container, event, action group or timer action.
QString ChildListName(const QString& name);
// The character array of a static text.
QString StaticTextName(const QString& name);
// The character array of a "Set text" action.
QString SetTextArrayName(const QString& action);
// The identifier of a layer ("HMI_LAYER_LAYER1").
QString LayerId(const QString& layer);
// A font's glyph arrays ("hmi_<font>_bitmap_<code>"), property table and range table.
QString FontGlyphStem(const QString& font);
QString FontPropTableName(const QString& font);
QString FontRangeTableName(const QString& font);

// The names an element of type gives in the data files besides its element-ID entries.
QStringList ElementDataNames(const QString& type, const QString& name);

// ---- Fixed names

// One #define of the font header: name and value.
struct CFontConstant
{
    const char* name;
    const char* value;
};
// The font header's search-mode and encoding constants, in the order they are defined.
std::span<const CFontConstant> FontHeaderConstants();

// Every fixed name the generated files define or use besides the element-ID header's own
// macros: guards, the EXTERN block, table names, the font header's constants, and the engine's
// types, flags and macros.
const QStringList& FixedGeneratedNames();

// The keywords of C (C89 to C11): no generated name or called function may be one.
bool IsCKeyword(const QString& text);
