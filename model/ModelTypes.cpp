/*
 * Answers schema questions from fixed tables of element types, relation node types, collections
 * and allowed parent/child pairs, each looked up by a linear scan that compares Latin-1 names. It
 * also holds small QStringList helpers and readers of the attr subtree below the current element
 * of a CIndexedXml store. The attr readers move the store's cursor and hold a CCursorGuard across
 * the walk.
 */
#include "model/ModelTypes.h"

#include "model/CursorGuard.h"
#include "model/SchemaNames.h"
#include "platform/Fonts.h"
#include "xml/IndexedXml.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Pairs an element type with the plural collection that lists its elements.
struct TypeCollection
{
    const char* type;
    const char* collection; // "" = none
};

// Element types with their collections; every element type appears once.
constexpr std::array<TypeCollection, 13> kElementTypes = {{
    {"page", "pages"},
    {"container", "containers"},
    {"text", "texts"},
    {"image", "images"},
    {"fill_rect", "fill_rects"},
    {"font", "fonts"},
    {"video", ""},
    {"Spline", ""},
    {"stand_event", "stand_events"},
    {"custom_event", "custom_events"},
    {"action_group", "action_groups"},
    {"timer_action", "timer_actions"},
    {"set_action", "set_actions"},
}};

// Types that may appear as relation nodes. The list includes project nodes such as "config",
// "proj", "resource", "action_list" and "events", but not text, image, fill_rect or font.
constexpr std::array<const char*, 22> kRelationNodeTypes = {
    "pages",        "page",          "container",    "config",       "proj",         "resource",
    "fonts",        "images",        "containers",   "texts",        "fill_rects",   "timer_actions",
    "action_group", "action_groups", "stand_event",  "stand_events", "custom_event", "custom_events",
    "set_actions",  "action_list",   "timer_action", "events"};

constexpr std::array<const char*, 11> kCollectionTypes = {
    "images",        "texts",        "fill_rects",    "fonts",         "containers", "pages",
    "action_groups", "stand_events", "custom_events", "timer_actions", "set_actions"};

// One permitted parent/child pair; IsAllowedChild accepts only pairs listed here, in that
// direction.
struct AllowedChild
{
    const char* parent;
    const char* child;
};

// The trees' parent/child table.
constexpr AllowedChild kAllowedChildren[] = {
    {"pages", "page"},
    {"page", "container"},
    {"page", "fill_rect"},
    {"page", "text"},
    {"page", "image"},
    {"container", "container"},
    {"container", "fill_rect"},
    {"container", "text"},
    {"container", "image"},
    {"containers", "container"},
    {"images", "image"},
    {"texts", "text"},
    {"fill_rects", "fill_rect"},
    {"fonts", "font"},
    {"stand_events", "stand_event"},
    {"custom_events", "custom_event"},
    {"stand_event", "action_group"},
    {"custom_event", "action_group"},
    {"action_groups", "action_group"},
    {"action_group", "timer_action"},
    {"action_group", "set_action"},
    {"timer_actions", "timer_action"},
    {"timer_action", "timer_action"},
    {"timer_action", "set_action"},
    {"set_actions", "set_action"},
};

// Works for any table of C strings, whether a std::array or a plain array.
template <typename Table> bool InTable(const Table& table, const QString& text)
{
    return std::any_of(std::begin(table), std::end(table),
                       [&](const char* item) { return text == QLatin1String(item); });
}

} // namespace

bool IsElementType(const QString& type)
{
    return std::any_of(kElementTypes.begin(), kElementTypes.end(),
                       [&](const TypeCollection& t) { return type == QLatin1String(t.type); });
}

bool IsRelationNodeType(const QString& type) { return InTable(kRelationNodeTypes, type); }

bool IsCollectionType(const QString& type) { return InTable(kCollectionTypes, type); }

bool IsPageOrContainer(const QString& type)
{
    return type == QLatin1String("page") || type == QLatin1String("container");
}

// Gives "" both for an unknown type and for video and Spline, whose collection entry is empty.
QString GetCollectionName(const QString& type)
{
    for (const TypeCollection& t : kElementTypes)
        if (type == QLatin1String(t.type))
            return QString::fromLatin1(t.collection);
    return QString();
}

bool IsAllowedChild(const QString& parentType, const QString& childType)
{
    return std::any_of(std::begin(kAllowedChildren), std::end(kAllowedChildren), [&](const AllowedChild& a) {
        return parentType == QLatin1String(a.parent) && childType == QLatin1String(a.child);
    });
}

bool StringArraysEqual(const QStringList& a, const QStringList& b) { return a == b; }

// out is appended to and never cleared. For path {a,b,c,d}, prefix {a,b} and keep 1, the result is
// true and out gains {b,c,d}. On a mismatch, out is left as it was.
bool StripPathPrefix(const QStringList& path, const QStringList& prefix, QStringList& out, int keep)
{
    if (path.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (path[i] != prefix[i])
            return false;
    // A keep of 0, a negative keep, or a keep larger than the prefix keeps none of the prefix.
    if (keep > 0 && prefix.size() >= keep)
        for (qsizetype i = prefix.size() - keep; i < prefix.size(); ++i)
            out << prefix[i];
    for (qsizetype i = prefix.size(); i < path.size(); ++i)
        out << path[i];
    return true;
}

// The scan does not stop at a match, so the last pair wins: pairs {x,n,y,n} with name n give y. A
// trailing odd item is never read.
QString GetPairedName(const QStringList& pairs, const QString& name)
{
    QString found;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i + 1] == name)
            found = pairs[i];
    return found;
}

// A result of 0 cannot tell "first item" from "not found"; callers wanting the difference must
// check list.contains.
int FindStringIndex(const QStringList& list, const QString& text)
{
    const qsizetype i = list.indexOf(text);
    return i < 0 ? 0 : static_cast<int>(i);
}

// The walk first enters the current element's attr child, then takes one Descend and NextElement
// per path item.
bool DescendAttrPath(const QStringList& path, CIndexedXml& store)
{
    if (!store.Descend() || !store.NextElement(kAttr))
        return false;
    // An empty item would match any tag; paths name elements.
    for (const QString& item : path)
        if (item.isEmpty() || !store.Descend() || !store.NextElement(item))
            return false;
    return true;
}

QString GetAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store)
{
    CCursorGuard guard(store);
    if (!DescendAttrPath(path, store))
        return QString();
    return tagFlag ? store.GetTag() : store.GetText();
}

// Options are counted from 0 in document order. For options A, B, C, index 1 appends B and returns
// true, while index 5 appends nothing and returns false. An empty list also gives false.
bool GetAttrListItems(const QString& key, int index, bool tagFlag, CIndexedXml& store, QStringList& items)
{
    CCursorGuard guard(store);
    if (!DescendAttrPath({key, kList}, store) || !store.Descend())
        return false;
    bool appended = false;
    for (int i = 0; store.NextElement(); ++i) {
        if (index < 0 || i == index) {
            items << (tagFlag ? store.GetTag() : store.GetText());
            appended = true;
            if (index >= 0)
                break;
        }
    }
    return appended;
}

void GetSystemFontFaces(QStringList& names) { names << EnumFontFamilies(); }

// Examples: "a-1" and "_x.y" pass; "1a", "-a", "a:b" and any non-ASCII letter fail.
bool IsXmlTagName(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        // A digit, hyphen or dot is refused only in the first place; any later place also accepts
        // them.
        if (!letter && (i == 0 || !other))
            return false;
    }
    return true;
}
