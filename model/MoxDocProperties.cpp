// Properties of elements, mapped choice values, element queries, entity create, delete
// and rename, and the renaming of references.
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/CursorGuard.h"
#include "model/ValueRules.h"
#include "platform/TextUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Choices whose stored number is a position in the row's own list of options.
bool IsOwnListChoice(const QString& kind)
{
    return kind == QLatin1String("combo") || kind == QLatin1String("comboChannel");
}

// Every choice whose stored number is mapped to a name: the own-list choices, plus font and layer
// choices, which index the project's font names and enabled layers.
bool IsMappedChoice(const QString& kind)
{
    return IsOwnListChoice(kind) || kind == QLatin1String("comboFontID") || kind == QLatin1String("comboLayer");
}

// The kind of value a choice row's editor kind chooses among; any other list is the row's own
// options.
struct CRowChoice
{
    const char16_t* kind;
    CValueKind chooses;
};
constexpr CRowChoice kRowChoices[] = {
    {u"comboLayer", CValueKind::Layer},
    {u"comboFontID", CValueKind::Font},
};

// Only the editor kinds in kRowChoices choose fonts or layers; every other kind, "combo" included,
// reads as choosing among options.
CValueKind RowChooses(const QString& kind)
{
    for (const CRowChoice& row : kRowChoices) {
        if (kind == QStringView(row.kind))
            return row.chooses;
    }
    return CValueKind::Option;
}

// A stored value that is none of what its row offers, as the grid shows it: the text and why.
QString NoneOfText(CValueKind chooses, const QString& stored)
{
    // Quotes the stored text and adds the reason that NoneOfReason gives for the kind.
    return QStringLiteral("\"%1\" %2").arg(stored, NoneOfReason(chooses));
}

// What the grid shows of a stored choice: the option it names, or, when it names none, the text
// as stored and why, which no option has, so that choosing any option changes the row.
QString ShownChoice(const QString& kind, const QString& stored, const QStringList& options)
{
    const qsizetype position = StoredChoicePosition(stored, options);
    return position >= 0 ? options[position] : NoneOfText(RowChooses(kind), stored);
}

// A switch shows as stored when it is "true" or "false"; any other text ("TRUE", "1", empty)
// is neither, and shows so, not as a ticked box that Generate would then read otherwise.
QString ShownSwitch(const QString& stored)
{
    return IsSwitchText(stored) ? stored : NoneOfText(CValueKind::Switch, stored);
}

} // namespace

QString CMoxDoc::ReadAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store)
{
    return GetAttrValue(path, tagFlag, store);
}

bool CMoxDoc::SetAttrValue(const QStringList& path, CIndexedXml& store, const QString& value)
{
    CCursorGuard guard(store);
    // Fails without writing when the path does not lead to an element.
    return DescendAttrPath(path, store) && store.SetText(value);
}

bool CMoxDoc::SetProjectAttrValue(const QStringList& path, const QString& value)
{
    return SetAttrValue(path, m_xmlProject, value);
}

// Writes each key's value field in the project, and the two sizes must match. The call stands
// before "&& all", so a failed write does not skip the later ones; the result is false if any
// write failed.
bool CMoxDoc::SetAttrValues(const QStringList& keys, const QStringList& values)
{
    if (keys.size() != values.size())
        return false;
    bool all = true;
    for (qsizetype i = 0; i < keys.size(); ++i)
        all = SetProjectAttrValue({keys[i], kValue}, values[i]) && all;
    return all;
}

QString CMoxDoc::GetAttrComboText(const QStringList& path, bool tagFlag, CIndexedXml& store)
{
    if (path.isEmpty())
        return QString();
    // The stored value, read as a number, is passed to GetAttrListItems, and the first item it
    // yields is the text. An empty path or a failed read gives empty text.
    const int n = Wtoi(GetAttrValue(path, false, store));
    QStringList items;
    if (!GetAttrListItems(path[0], n, tagFlag, store, items))
        return QString();
    return items.first();
}

// Reads the row's options only for own-list kinds. Because the CChoiceNames is fresh, font and
// layer names are read anew on every call.
QString CMoxDoc::GetMappedChoice(const QString& kind, const QString& stored, const QString& key, CIndexedXml& store)
{
    QStringList options;
    if (IsOwnListChoice(kind))
        GetAttrListItems(key, -1, false, store, options);
    CChoiceNames names;
    return MapChoice(kind, stored, options, names);
}

// With options "Off" and "On", the stored "1" gives "On", "-1" gives "Off", and "5" stays "5".
// Font and layer names are read at most once per names object, so a caller mapping many rows
// should pass one object along.
QString CMoxDoc::MapChoice(const QString& kind, const QString& stored, const QStringList& options, CChoiceNames& names)
{
    const int n = Wtoi(stored);
    if (IsOwnListChoice(kind)) {
        // A negative position reads as the first option; one beyond the options keeps the number.
        if (n < 0)
            return options.isEmpty() ? stored : options.first();
        return n < options.size() ? options[n] : stored;
    }
    const bool font = kind == QLatin1String("comboFontID");
    if (font && !names.fontsRead)
        GetFontNames(names.fonts);
    if (!font && !names.layersRead)
        GetEnabledLayers(names.layers);
    (font ? names.fontsRead : names.layersRead) = true;
    const QStringList& entries = font ? names.fonts : names.layers;
    // Out of range falls back to the first name. With layers layer1, layer2, layer4, "2" gives
    // "layer4" and "7" gives "layer1"; with no names, the result is empty.
    if (n >= 0 && n < entries.size())
        return entries[n];
    return entries.isEmpty() ? QString() : entries.first();
}

QString CMoxDoc::GetMappedAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store, QStringList* lists)
{
    // Only the value field, read without tagFlag, is mapped; other fields and flagged reads come
    // back as stored.
    const QString v = GetAttrValue(path, tagFlag, store);
    if (path.size() < 2 || path[1] != kValue || tagFlag)
        return v;
    const QString kind = GetAttrValue({path[0], kType}, false, store);
    if (IsMappedChoice(kind))
        return GetMappedChoice(kind, v, path[0], store);
    // A buttonRange row keeps its stored value, but hands its options to the caller when lists is
    // given.
    if (kind == QLatin1String("buttonRange") && lists)
        GetAttrListItems(path[0], -1, false, store, *lists);
    return v;
}

// Gives the stored text unmapped. A missing entity and an empty value both come back as empty
// text.
QString CMoxDoc::GetElementValue(const QString& type, const QString& name, const QString& key)
{
    if (type.isEmpty() || name.isEmpty() || key.isEmpty())
        return QString();
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name))
        return QString();
    return GetAttrValue({key, kValue}, false, m_xmlProject);
}

QString CMoxDoc::GetElementComboText(const QString& type, const QString& name, const QString& key)
{
    if (key.isEmpty())
        return QString();
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name))
        return QString();
    return GetAttrComboText({key, kValue}, false, m_xmlProject);
}

QString CMoxDoc::GetElementProperty(const QString& type, const QString& name, const QString& key, const QString& field)
{
    // Only title, type and value can be read here, and only value goes through the choice mapping.
    if (key.isEmpty() || (field != kTitle && field != kType && field != kValue))
        return QString();
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name))
        return QString();
    if (field == kValue)
        return GetMappedAttrValue({key, kValue}, false, m_xmlProject);
    return GetAttrValue({key, field}, false, m_xmlProject);
}

bool CMoxDoc::FindValuePlaces(const QString& type, const QString& name, const QStringList& keys, CValuePlaces& places)
{
    // Outputs are reset first, one slot per key. A 0 stands for not found, and plain stays true
    // unless a found key is a mapped choice.
    places.values.assign(static_cast<size_t>(keys.size()), 0);
    places.kinds = QStringList(keys.size(), QString());
    places.plain = true;
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name))
        return false;
    // The position of the entity's first attr element, or 0 when it has none, which leaves every
    // key unfound.
    const int32_t attr = m_xmlProject.Descend() && m_xmlProject.NextElement(kAttr) ? m_xmlProject.GetCurrentPos() : 0;
    // Each property is found once and its value and kind found below it, as a read of each of
    // them by its path would find them.
    auto fieldOf = [this](int32_t property, const QString& field) {
        m_xmlProject.SetPositions(property, 0, 0);
        return m_xmlProject.NextElement(field) ? m_xmlProject.GetCurrentPos() : 0;
    };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (attr == 0 || keys[i].isEmpty())
            continue;
        // Each key is searched from the start of attr, so keys may come in any order. When two
        // properties share a key, the first is taken.
        m_xmlProject.SetPositions(attr, 0, 0);
        if (!m_xmlProject.NextElement(keys[i]))
            continue;
        const int32_t property = m_xmlProject.GetCurrentPos();
        places.values[static_cast<size_t>(i)] = fieldOf(property, kValue);
        places.kinds[i] = ReadValueAt(fieldOf(property, kType));
        places.plain = places.plain && !IsMappedChoice(places.kinds[i]);
    }
    return true;
}

QString CMoxDoc::ReadValueAt(int32_t place) const { return place != 0 ? m_xmlProject.GetTextAt(place) : QString(); }

bool CMoxDoc::GetElementValues(const QString& type, const QString& name, const QStringList& keys, QStringList& values)
{
    values.clear();
    CValuePlaces places;
    // One value per key is appended even when the entity is missing; each value is then empty.
    const bool found = FindValuePlaces(type, name, keys, places);
    for (qsizetype i = 0; i < keys.size(); ++i)
        values.append(ReadValueAt(places.values[static_cast<size_t>(i)]));
    // The second pass, which enters the entity again, runs only when some key is a mapped choice.
    if (places.plain)
        return found;
    CCursorGuard guard(m_xmlProject);
    EnterEntity(type, name);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (IsMappedChoice(places.kinds[i]))
            values[i] = GetMappedChoice(places.kinds[i], values[i], keys[i], m_xmlProject);
    }
    return found;
}

bool CMoxDoc::SetElementProperty(const QString& type, const QString& name, const QString& key, const QString& field,
                                 const QString& value)
{
    if (key.isEmpty() || field.isEmpty())
        return false;
    // Options carry text that must be escaped; they come only through AddPropertyListItems.
    if (field == kList && !value.isEmpty())
        return false;
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name) || !DescendAttrPath({key, field}, m_xmlProject))
        return false;
    // An empty value for the list field empties the list's content instead of setting text.
    if (field == kList)
        return m_xmlProject.SetContentMarkup(u"");
    return m_xmlProject.SetText(value);
}

bool CMoxDoc::GetElementProperties(const QString& type, const QString& name, QStringList& rows)
{
    CCursorGuard guard(m_xmlProject);
    // An empty type finds the element by name alone, through FindElementType.
    const bool found = type.isEmpty() ? !FindElementType(name, true).isEmpty() : EnterEntity(type, name);
    if (!found || !m_xmlProject.Descend() || !m_xmlProject.NextElement(kAttr))
        return false;
    const int32_t attrPos = m_xmlProject.GetCurrentPos();
    QStringList fontNames, layers;
    // Font names and layers are read at most once per call, however many rows choose them.
    bool fontNamesRead = false, layersRead = false;
    m_xmlProject.SetPositions(attrPos, 0, 0);
    while (m_xmlProject.NextElement()) {
        const int32_t propertyPos = m_xmlProject.GetCurrentPos();
        const QString key = m_xmlProject.GetTag();
        QString title, value, kind;
        QStringList options;
        m_xmlProject.SetPositions(propertyPos, 0, 0);
        while (m_xmlProject.NextElement()) {
            const QString field = m_xmlProject.GetTag();
            if (field == kTitle)
                title = m_xmlProject.GetText();
            else if (field == kValue)
                value = m_xmlProject.GetText();
            else if (field == kType)
                kind = m_xmlProject.GetText();
            else if (field == kList) {
                // Clearing first means that a property with two list elements keeps the options of
                // the last one.
                options.clear();
                const int32_t listPos = m_xmlProject.GetCurrentPos();
                m_xmlProject.SetPositions(listPos, 0, 0);
                while (m_xmlProject.NextElement())
                    options << m_xmlProject.GetText();
                // Returns to the property with the list current, so the field loop goes on after
                // the list.
                m_xmlProject.SetPositions(propertyPos, listPos, 0);
            }
        }
        if (kind == QLatin1String("comboFontID")) {
            if (!fontNamesRead)
                GetFontNames(fontNames);
            fontNamesRead = true;
            value = ShownChoice(kind, value, fontNames);
        } else if (kind == QLatin1String("comboLayer")) {
            if (!layersRead)
                GetEnabledLayers(layers);
            layersRead = true;
            value = ShownChoice(kind, value, layers);
        } else if (IsOwnListChoice(kind)) {
            value = ShownChoice(kind, value, options);
        } else if (kind == QLatin1String("check")) {
            value = ShownSwitch(value);
        }
        // Four entries per property: key, kind, shown value, title. A missing field leaves its
        // entry empty.
        rows << key << kind << value << title;
        // Returns to attr with this property current, so the outer loop moves on to the next
        // property.
        m_xmlProject.SetPositions(attrPos, propertyPos, 0);
    }
    return true;
}

void CMoxDoc::GetPropertyList(const QString& type, const QString& name, const QString& key, QStringList& items)
{
    if (key.isEmpty())
        return;
    CCursorGuard guard(m_xmlProject);
    if (EnterEntity(type, name))
        GetAttrListItems(key, -1, false, m_xmlProject, items);
}

QString CMoxDoc::GetDeletedListCopyPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Empty when the platform gives no data folder, which makes ClearPropertyList skip its copy.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("delList.xml"));
}

bool CMoxDoc::ClearPropertyList(const QString& type, const QString& name, const QString& key)
{
    const bool cleared = SetElementProperty(type, name, key, kList, QString());
    // A copy of the project as it stands after the list was emptied, kept in the user's data folder.
    const QString copyPath = GetDeletedListCopyPath();
    // The copy is written whether or not the clear succeeded, and a failed save does not change
    // the result.
    if (!copyPath.isEmpty() && QDir().mkpath(QFileInfo(copyPath).absolutePath()))
        m_xmlProject.SaveFile(copyPath);
    return cleared;
}

bool CMoxDoc::AddPropertyListItems(const QString& type, const QString& name, const QString& key,
                                   const QStringList& tags, const QStringList& texts)
{
    if (tags.size() != texts.size() || key.isEmpty())
        return false;
    // Every tag is checked before anything is added, so one bad tag means no option is added at
    // all.
    for (const QString& tag : tags)
        if (!IsXmlTagName(tag))
            return false;
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name) || !DescendAttrPath({key, kList}, m_xmlProject) || !m_xmlProject.Descend())
        return false;
    // The store escapes each text; with no current element the first goes after the last option.
    for (qsizetype i = 0; i < tags.size(); ++i)
        m_xmlProject.AddElementAfter(tags[i], texts[i]);
    return true;
}

bool CMoxDoc::SelectElements(const QString& type, const QStringList& keys, const QStringList& filters,
                             QStringList& values)
{
    // The lists of buttonRange options are discarded.
    QList<QStringList> lists;
    return SelectElements(type, keys, filters, values, kValue, lists);
}

bool CMoxDoc::SelectElements(const QString& type, const QStringList& keys, const QStringList& filters,
                             QStringList& values, const QString& /*field*/, QList<QStringList>& lists)
{
    // No keys, or an odd filter list, returns true with nothing selected. Filters come as key,
    // value pairs, and their keys join the wanted keys so that the records hold them too.
    if (keys.isEmpty() || filters.size() % 2 != 0)
        return true;
    QStringList wanted = keys;
    for (qsizetype i = 0; i < filters.size(); i += 2)
        wanted << filters[i];
    CElementRecords records;
    SelectRecords(type, &wanted, records);
    SelectFromRecords(records, keys, filters, values, lists);
    return true;
}

bool CMoxDoc::SelectElementRecords(const QString& type, CElementRecords& records)
{
    // A null key list reads every property of each element.
    return SelectRecords(type, nullptr, records);
}

// Elements come in the order of the type's collection, and an element missing from it is never
// read. A type with no entities or no collection gives true with no records.
bool CMoxDoc::SelectRecords(const QString& type, const QStringList* keys, CElementRecords& records)
{
    const QString collection = GetCollectionName(type);
    QStringList names;
    if (!collection.isEmpty())
        GetRelationChildren(collection, collection, names);
    CCursorGuard guard(m_xmlProject);
    if (!EntityTypeExists(type, true) || !m_xmlProject.Descend())
        return true;
    const int32_t typePos = m_xmlProject.GetParentPos();
    CChoiceNames choiceNames;
    // Collections mostly list elements in the order of their entities: looking on from the
    // last one found keeps a large project's query linear.
    int32_t lastFound = 0;
    for (const QString& name : names) {
        // E.g. with the collection a, b, c matching the entity order, each search starts after the
        // last hit and finds its name at once. A name lying before the last hit is found by the
        // second search, from the start.
        m_xmlProject.SetPositions(typePos, lastFound, 0);
        if (!m_xmlProject.NextElement(name)) {
            m_xmlProject.SetPositions(typePos, 0, 0);
            if (!m_xmlProject.NextElement(name))
                continue;
        }
        lastFound = m_xmlProject.GetCurrentPos();
        ReadElementRecord(records, choiceNames, keys);
    }
    return true;
}

void CMoxDoc::ReadElementRecord(CElementRecords& records, CChoiceNames& names, const QStringList* keys)
{
    CCursorGuard guard(m_xmlProject);
    // The name and an empty row are added before any check, so names and rows stay aligned even
    // for an element with no attr.
    const qsizetype row = records.rows.size();
    records.names << m_xmlProject.GetTag();
    records.rows.append(QList<CPropertyRecord>());
    // The first attr, and in it the first property of a key and its first value, type and list,
    // as the lookups by path find them.
    if (!m_xmlProject.Descend() || !m_xmlProject.NextElement(kAttr) || !m_xmlProject.Descend())
        return;
    const int32_t attrPos = m_xmlProject.GetParentPos();
    // position counts every property, skipped ones too, so it is the property's place within attr.
    for (qsizetype position = 0; m_xmlProject.NextElement(); ++position) {
        const QString key = m_xmlProject.GetTag();
        if (keys && !keys->contains(key))
            continue;
        CPropertyRecord& property = records.Add(row, key, position);
        // A repeated key keeps what its first property recorded.
        if (property.exists)
            continue;
        property.exists = true;
        const int32_t propertyPos = m_xmlProject.GetCurrentPos();
        const auto enterField = [&](const QString& field) {
            m_xmlProject.SetPositions(propertyPos, 0, 0);
            return m_xmlProject.NextElement(field);
        };
        if (enterField(kValue))
            property.stored = m_xmlProject.GetText();
        if (enterField(kType))
            property.kind = m_xmlProject.GetText();
        // Options are read only for own-list choices and buttonRange rows, the kinds that use
        // them.
        if ((IsOwnListChoice(property.kind) || property.kind == QLatin1String("buttonRange")) && enterField(kList)
            && m_xmlProject.Descend()) {
            while (m_xmlProject.NextElement())
                property.options << m_xmlProject.GetText();
        }
        // Returns to attr with this property current, so the loop goes on with the next property.
        m_xmlProject.SetPositions(attrPos, propertyPos, 0);
        // The shared names let every record of one query map fonts and layers from a single read.
        property.mapped = IsMappedChoice(property.kind)
            ? MapChoice(property.kind, property.stored, property.options, names)
            : property.stored;
    }
}

// Without always, an existing entity counts as created and nothing is added. With always, a second
// entity of the same name can be added.
bool CMoxDoc::CreateEntity(const QString& type, const QString& name, bool always)
{
    if (type.isEmpty() || name.isEmpty())
        return false;
    if (!always && EntityExists(type, name))
        return true;
    return AddEntityFromTemplate(type, name);
}

bool CMoxDoc::AddEntityFromTemplate(const QString& type, const QString& name)
{
    if (!IsXmlTagName(name))
        return false;
    const QString markup = GetElementTemplate(type, name, false);
    if (markup.isEmpty())
        return false;
    CCursorGuard guard(m_xmlProject);
    // The new entity's tag is added among the type's entities, and the template markup then goes
    // inside it.
    if (!EntityTypeExists(type, true) || !m_xmlProject.Descend() || !m_xmlProject.AddElementAfter(name))
        return false;
    if (m_xmlProject.AddChildMarkupAfter(markup))
        return true;
    // A template that is not one well-formed element leaves no half-made entity behind.
    m_xmlProject.SetPositions(m_xmlProject.GetParentPos(), m_xmlProject.GetCurrentPos(), 0);
    m_xmlProject.DeleteElement();
    return false;
}

// Removes only the entity; links and references to it are left to the caller.
bool CMoxDoc::DeleteEntity(const QString& type, const QString& name)
{
    CCursorGuard guard(m_xmlProject);
    if (!EnterEntity(type, name))
        return false;
    return m_xmlProject.DeleteElement();
}

bool CMoxDoc::RenameEntity(const QString& type, const QString& oldName, const QString& newName)
{
    CCursorGuard guard(m_xmlProject);
    // Fails without change when the entity is missing. The name property write that follows does
    // not affect the result.
    if (!EnterEntity(type, oldName) || !ReplaceElementKeepingPosition(newName))
        return false;
    // The cursor is on the renamed entity.
    SetProjectAttrValue({kName, kValue}, newName);
    return true;
}

bool CMoxDoc::RenameReferences(const QString& type, const QString& key, const QString& oldName, const QString& newName)
{
    if (type.isEmpty() || key.isEmpty())
        return false;
    QStringList names;
    // Finds the elements whose key equals oldName and writes newName there as raw text. Returns
    // true whenever type and key are given.
    SelectElements(type, {kName}, {key, oldName}, names);
    for (const QString& name : names)
        SetElementProperty(type, name, key, kValue, newName);
    return true;
}

void CMoxDoc::RenameLinkInNodesOf(const QString& collection, const QString& nodeType, const QString& oldName,
                                  const QString& newName)
{
    QStringList nodes;
    GetRelationChildren(collection, collection, nodes);
    // RenameLink is repeated until it reports false, so every link with the old name in a node is
    // renamed.
    for (const QString& node : nodes)
        while (RenameLink(nodeType, node, oldName, newName)) {}
}

bool CMoxDoc::RenameElement(const QString& type, const QString& oldName, const QString& newName)
{
    // Renaming to the same name changes nothing, and succeeds only if the entity exists.
    if (oldName == newName)
        return EntityExists(type, oldName);
    // Every step that can be refused is checked before anything changes: a half-done rename
    // would leave the links under the old name.
    const bool hasRelationNode = IsRelationNodeType(type);
    if (!EntityExists(type, oldName) || !IsXmlTagName(newName)
        || (hasRelationNode && !RelationNodeExists(type, oldName)))
        return false;
    if (!RenameEntity(type, oldName, newName))
        return false;
    if (hasRelationNode && !RenameRelationNode(type, oldName, newName)) {
        // Undoes the entity rename, so the entity and its relation node keep the same name.
        RenameEntity(type, newName, oldName);
        return false;
    }
    const QString coll = GetCollectionName(type);
    const auto renameInCollection = [&] {
        while (RenameLink(coll, coll, oldName, newName)) {}
    };
    const auto is = [&](std::initializer_list<const char*> types) {
        for (const char* t : types)
            if (type == QLatin1String(t))
                return true;
        return false;
    };
    // These types are linked from their collection. All but page are also linked from container
    // and page nodes. All of them are named by set_action's set_elem and set_dyn_widget and by
    // stand_event's execute_elem.
    if (is({"image", "text", "fill_rect", "container", "page"})) {
        renameInCollection();
        if (type != QLatin1String("page")) {
            RenameLinkInNodesOf(QStringLiteral("containers"), QStringLiteral("container"), oldName, newName);
            RenameLinkInNodesOf(QStringLiteral("pages"), QStringLiteral("page"), oldName, newName);
        }
        RenameReferences(QStringLiteral("set_action"), QStringLiteral("set_elem"), oldName, newName);
        RenameReferences(QStringLiteral("set_action"), QStringLiteral("set_dyn_widget"), oldName, newName);
        RenameReferences(QStringLiteral("stand_event"), QStringLiteral("execute_elem"), oldName, newName);
    } else if (is({"font"})) {
        renameInCollection();
    } else if (is({"set_action", "timer_action"})) {
        // Actions are also linked from timer_action and action_group nodes.
        renameInCollection();
        RenameLinkInNodesOf(QStringLiteral("timer_actions"), QStringLiteral("timer_action"), oldName, newName);
        RenameLinkInNodesOf(QStringLiteral("action_groups"), QStringLiteral("action_group"), oldName, newName);
    } else if (is({"action_group"})) {
        // Action groups are also linked from stand_event and custom_event nodes.
        renameInCollection();
        RenameLinkInNodesOf(QStringLiteral("stand_events"), QStringLiteral("stand_event"), oldName, newName);
        RenameLinkInNodesOf(QStringLiteral("custom_events"), QStringLiteral("custom_event"), oldName, newName);
    } else if (is({"stand_event", "custom_event"})) {
        // Events are also named by set_action's send_event.
        renameInCollection();
        RenameReferences(QStringLiteral("set_action"), QStringLiteral("send_event"), oldName, newName);
    }
    // Link and reference renames are not checked. Any type not listed gets only its entity and
    // relation node renamed.
    return true;
}
