// The font list and project-relative paths.

#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/CursorGuard.h"
#include "platform/Fonts.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The properties a font is made from, in the order AddFont takes them after the name.
const QStringList kFontKeys = {kName,
                               QStringLiteral("font_height"),
                               QStringLiteral("font_name"),
                               QStringLiteral("font_size"),
                               QStringLiteral("font_bold"),
                               QStringLiteral("gdi_char_set"),
                               QStringLiteral("gdi_vertical_font"),
                               QStringLiteral("italic"),
                               QStringLiteral("strikeout"),
                               QStringLiteral("underline")};

// Positions in a group of kFontKeys values.
enum FontKey
{
    // Each value is the offset of its key in kFontKeys, so a group returned by SelectElements
    // holds its values in this order.
    FK_NAME,
    FK_HEIGHT,
    FK_FACE,
    FK_SIZE,
    FK_BOLD,
    FK_CHARSET,
    FK_VERTICAL,
    FK_ITALIC,
    FK_STRIKEOUT,
    FK_UNDERLINE,
    // FK_COUNT is not a key but the number of keys, and LoadFonts uses it as the stride from one
    // group of values to the next.
    FK_COUNT
};

} // namespace

// When the name is already in the list, this returns false and adds nothing, so GetFontIndex finds
// at most one entry per name. A new entry goes at the end, so its index is the count from before
// the call.
bool CMoxDoc::AddFont(const QString& name, const QString& fontName, const QString& fontSize, const QString& fontBold,
                      const QString& charSet, const QString& verticalFont, const QString& italic,
                      const QString& strikeout, const QString& underline)
{
    if (FontExists(name))
        return false;
    // An entry whose font cannot be made still takes its place, so that the fontIDs of
    // the fonts after it stay right.
    m_fontList.push_back(
        CreateFontEntry(name, fontName, fontSize, fontBold, charSet, verticalFont, italic, strikeout, underline));
    return true;
}

// The slot keeps its position, so its index and every text fontID that points at it stay the same.
// The old entry is dropped when the slot is reassigned. Returns null, and creates nothing, when no
// entry has the name.
CNamedFont* CMoxDoc::ReplaceFont(const QString& name, const QString& fontName, const QString& fontSize,
                                 const QString& fontBold, const QString& charSet, const QString& verticalFont,
                                 const QString& italic, const QString& strikeout, const QString& underline)
{
    const int index = GetFontIndex(name);
    if (index < 0)
        return nullptr;
    auto& slot = m_fontList[static_cast<size_t>(index)];
    slot = CreateFontEntry(name, fontName, fontSize, fontBold, charSet, verticalFont, italic, strikeout, underline);
    return slot.get();
}

// With an empty name, the list is cleared and every font element is added. With a name, only that
// element is added, and AddFont skips it if the list already holds it.
void CMoxDoc::LoadFonts(const QString& name)
{
    if (name.isEmpty())
        ClearFonts();
    QStringList values;
    SelectElements(kFontType, kFontKeys, QStringList(), values);
    // Only whole groups are read. For example, 25 values give groups at 0 and 10, and the last 5
    // values are ignored.
    for (qsizetype group = 0; group + FK_COUNT <= values.size(); group += FK_COUNT) {
        auto v = [&](FontKey key) -> const QString& { return values[group + key]; };
        if (!name.isEmpty() && v(FK_NAME) != name)
            continue;
        AddFont(v(FK_NAME), v(FK_FACE), v(FK_SIZE), v(FK_BOLD), v(FK_CHARSET), v(FK_VERTICAL), v(FK_ITALIC),
                v(FK_STRIKEOUT), v(FK_UNDERLINE));
    }
}

// Both the list entry and the font element must exist. Every property is read again from the
// element, and the entry is replaced in place.
bool CMoxDoc::RebuildFont(const QString& name)
{
    if (!FontExists(name) || !EntityExists(kFontType, name))
        return false;
    auto v = [&](FontKey key) { return GetElementProperty(kFontType, name, kFontKeys[key], kValue); };
    return ReplaceFont(name, v(FK_FACE), v(FK_SIZE), v(FK_BOLD), v(FK_CHARSET), v(FK_VERTICAL), v(FK_ITALIC),
                       v(FK_STRIKEOUT), v(FK_UNDERLINE))
        != nullptr;
}

void CMoxDoc::ClearFonts() { m_fontList.clear(); }

// Each later entry moves down one place. RenumberTextFonts looks up the removed font by name, so
// it only does its work while this entry is still in the list.
bool CMoxDoc::RemoveFont(const QString& name)
{
    const int index = GetFontIndex(name);
    if (index < 0)
        return false;
    m_fontList.erase(m_fontList.begin() + index);
    return true;
}

// Only the list entry changes, and it keeps its position and index.
bool CMoxDoc::RenameFont(const QString& oldName, const QString& newName)
{
    CNamedFont* entry = FindFont(oldName);
    if (!entry)
        return false;
    entry->m_name = newName;
    return true;
}

bool CMoxDoc::FontExists(const QString& name) const { return GetFontIndex(name) >= 0; }

CNamedFont* CMoxDoc::FindFont(const QString& name) const { return GetFontAt(GetFontIndex(name)); }

// Any index outside the list gives null, including the -1 that GetFontIndex returns for an unknown
// name; this is how FindFont returns null.
CNamedFont* CMoxDoc::GetFontAt(int index) const
{
    if (index < 0 || index >= GetFontCount())
        return nullptr;
    return m_fontList[static_cast<size_t>(index)].get();
}

int CMoxDoc::GetFontIndex(const QString& name) const
{
    // This is a linear scan that returns the first match.
    auto it = std::find_if(m_fontList.begin(), m_fontList.end(), [&](const auto& e) { return e->m_name == name; });
    return it == m_fontList.end() ? -1 : static_cast<int>(it - m_fontList.begin());
}

void CMoxDoc::GetFontNames(QStringList& names) const
{
    // Names are appended, and the list passed in is not cleared first.
    for (const auto& entry : m_fontList)
        names << entry->m_name;
}

bool CMoxDoc::GetFontLogFont(const QString& name, CFontDesc& desc) const
{
    const CNamedFont* entry = FindFont(name);
    // An entry whose font could not be made exists but has no font, so this also returns false for
    // it.
    if (!entry || !entry->HasFont())
        return false;
    desc = entry->GetFont()->GetDesc();
    return true;
}

// When the font at index 2 is removed, fontID 2 becomes 0, 3 becomes 2, and 0 and 1 stay as they
// are. When index 0 is removed, 0 stays 0 and 1 becomes 0.
void CMoxDoc::RenumberTextFonts(const QString& name)
{
    if (name.isEmpty())
        return;
    const int removed = GetFontIndex(name);
    if (removed < 0)
        return;
    const QString texts = QStringLiteral("texts");
    const QString text = QStringLiteral("text");
    const QString key = QStringLiteral("fontID");
    QStringList names;
    GetRelationChildren(texts, texts, names);
    for (const QString& textName : names) {
        const int32_t id = Wtoi(GetElementValue(text, textName, key));
        int32_t newId = id;
        if (id > 0 && id == removed)
            newId = 0; // texts of the removed font fall back to the first font
        else if (id > removed)
            newId = id - 1;
        // Only texts whose id changes are written.
        if (newId != id)
            SetElementProperty(text, textName, key, kValue, FormatInt(newId));
    }
}

// A relative path is taken from the folder of the project file. For example, "img\\a.png" in
// /p/proj.mox gives /p/img/a.png. The result is empty when the path is relative and the document
// has no path yet. An absolute path is only cleaned.
QString CMoxDoc::ResolveProjectPath(const QString& relative) const
{
    // Projects saved on Windows store '\' separators.
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    const QString projectPath = GetPathName();
    if (projectPath.isEmpty())
        return QString();
    const QDir folder = QFileInfo(projectPath).absoluteDir();
    return QDir::cleanPath(folder.filePath(path));
}

// True for blank or whitespace-only text, or for text ending in a separator such as "images/",
// which names a folder and not a file.
bool CMoxDoc::NamesNoFile(const QString& stored)
{
    return stored.trimmed().isEmpty() || stored.endsWith(u'/') || stored.endsWith(u'\\');
}
