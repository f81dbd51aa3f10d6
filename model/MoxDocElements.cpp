// New elements: default names, element templates and adding an element under the
// current selection.

#include "model/MoxDoc.h"
#include "model/SchemaNames.h"

#include "model/CursorGuard.h"
#include "model/PropertyErrors.h"
#include "model/ValueHelpers.h"
#include "platform/TextUtil.h"

#include <array>

namespace {

// Shared by every element type and every project of the process; never reset, so names
// made in one project are not made again in the next.
int32_t s_defaultNameCounter = 2;

struct NamePrefix
{
    const char* type;
    const char* prefix;
};

constexpr std::array<NamePrefix, 13> kNamePrefixes = {{
    {"Spline", "new_spline"},
    {"page", "new_page"},
    {"image", "new_image"},
    {"text", "new_text"},
    {"fill_rect", "new_fill"},
    {"container", "new_container"},
    {"video", "new_video"},
    {"font", "new_font"},
    {"action_group", "new_action_entry"},
    {"timer_action", "new_timer_action"},
    {"set_action", "new_set_action"},
    {"custom_event", "new_custom_event"},
    {"stand_event", "new_stand_event"},
}};

// A type without a prefix of its own is named like an image, as the add commands do.
QString PrefixOf(const QString& type)
{
    for (const NamePrefix& entry : kNamePrefixes) {
        if (type == QLatin1String(entry.type))
            return QLatin1String(entry.prefix);
    }
    return QStringLiteral("new_image");
}

// Steps added to the counter on each clash, cycling; large steps jump over runs of
// numbered names quickly.
constexpr std::array<int32_t, 5> kRetrySteps = {1, 1, 10, 100, 1000};
constexpr int kMaxNameRetries = 2000;

} // namespace

QString CMoxDoc::MakeDefaultName(const QString& type)
{
    const QString prefix = PrefixOf(type);
    s_defaultNameCounter = Wrap32(int64_t(s_defaultNameCounter) + 1);
    QString candidate = prefix + FormatInt(s_defaultNameCounter);
    for (int retry = 0; retry < kMaxNameRetries && IsNameTaken(candidate); ++retry) {
        s_defaultNameCounter = Wrap32(int64_t(s_defaultNameCounter) + kRetrySteps[retry % kRetrySteps.size()]);
        candidate = prefix + FormatInt(s_defaultNameCounter);
    }
    return candidate;
}

QString CMoxDoc::MakeDefaultSplineName() { return MakeDefaultName(QStringLiteral("Spline")); }
QString CMoxDoc::MakeDefaultPageName() { return MakeDefaultName(QStringLiteral("page")); }
QString CMoxDoc::MakeDefaultImageName() { return MakeDefaultName(QStringLiteral("image")); }
QString CMoxDoc::MakeDefaultTextName() { return MakeDefaultName(QStringLiteral("text")); }
QString CMoxDoc::MakeDefaultFillName() { return MakeDefaultName(QStringLiteral("fill_rect")); }
QString CMoxDoc::MakeDefaultContainerName() { return MakeDefaultName(QStringLiteral("container")); }
QString CMoxDoc::MakeDefaultVideoName() { return MakeDefaultName(QStringLiteral("video")); }
QString CMoxDoc::MakeDefaultFontName() { return MakeDefaultName(QStringLiteral("font")); }
QString CMoxDoc::MakeDefaultActionGroupName() { return MakeDefaultName(QStringLiteral("action_group")); }
QString CMoxDoc::MakeDefaultTimerActionName() { return MakeDefaultName(QStringLiteral("timer_action")); }
QString CMoxDoc::MakeDefaultSetActionName() { return MakeDefaultName(QStringLiteral("set_action")); }
QString CMoxDoc::MakeDefaultCustomEventName() { return MakeDefaultName(QStringLiteral("custom_event")); }
QString CMoxDoc::MakeDefaultStandEventName() { return MakeDefaultName(QStringLiteral("stand_event")); }

bool CMoxDoc::IsNameTaken(const QString& name)
{
    // The type of an element is found from its name alone, so a name must be unique
    // across all types, entities and relation nodes alike.
    return !FindElementType(name, false).isEmpty() || !FindRelationType(name, false).isEmpty();
}

QString CMoxDoc::GetElementTemplate(const QString& type, const QString& name, bool keepCursor)
{
    CCursorGuard guard(m_xmlTemplates);
    QString markup;
    const QStringList path{kProjectRoot, kEntity, QStringLiteral("stand_element"), type};
    if (!type.isEmpty() && QueryPath(path, true, m_xmlTemplates) == QLatin1String("stand_element")) {
        // The template store takes the name in memory only; its file is never written.
        const bool named = SetAttrValue({kName, kValue}, m_xmlTemplates, name);
        if (named && m_xmlTemplates.NextChildElement())
            markup = m_xmlTemplates.GetChildMarkup();
    }
    if (keepCursor)
        guard.Keep();
    return markup;
}

int CMoxDoc::AddNewElement(const QString& type, const QString& name)
{
    QString parentType;
    QString parentName;
    if (!GetCurrentSelection(parentType, parentName) || parentName.isEmpty())
        return ADD_ERR_NO_SELECTION;
    if (IsLinked(parentType, parentName, name))
        return ADD_ERR_ALREADY_LINKED;
    // Checked before anything is linked, so that a failing add leaves no link to an
    // element that does not exist, and never takes over an existing element's name.
    if (!IsIdentifierText(name) || IsNameTaken(name) || GetElementTemplate(type, name, false).isEmpty())
        return ADD_ERR_ENTITY;
    if (!LinkChild(parentType, parentName, type, name))
        return ADD_ERR_NOT_ALLOWED;

    const QString collection = GetCollectionName(type);
    const bool underCollection = IsCollectionType(parentType);
    const bool inCollectionBefore = !collection.isEmpty() && IsLinked(collection, collection, name);
    auto undoLinks = [&] {
        UnlinkChild(parentType, parentName, name);
        if (!underCollection && !inCollectionBefore && !collection.isEmpty())
            UnlinkChild(collection, collection, name);
    };
    if (!underCollection && !LinkToCollection(type, name)) {
        undoLinks();
        return ADD_ERR_COLLECTION;
    }
    if (!CreateEntity(type, name, false)) {
        undoLinks();
        return ADD_ERR_ENTITY;
    }

    int code = ADD_ERR_NONE;
    if (IsRelationNodeType(type) && !CreateRelationNode(type, name, false))
        code = ADD_ERR_RELATION_NODE;

    if (type == QLatin1String("image")) {
        // A new image starts with an absolute path into the program's folder.
        const QString key = QStringLiteral("image_path");
        const QString value = kValue;
        SetElementProperty(type, name, key, value,
                           GetExeDirectory() + QLatin1Char('/') + GetElementProperty(type, name, key, value));
    }

    if (code == ADD_ERR_NONE) {
        if (type == QLatin1String("font"))
            LoadFonts(name);
        const QStringList payload{name, type, parentType, parentName};
        SendHint(HINT_ELEMENT_ADDED, &payload);
    }
    return code;
}

int CMoxDoc::AddNewElementOfType(const QString& type)
{
    // A type without a wrapper of its own is named with the image prefix (see PrefixOf).
    return AddNewElement(type, MakeDefaultName(type));
}
