// Property edits: validation of a grid row's new value, its commit to the project, the
// messages of the result codes, and the grid's per-row queries (editor kind, help text).

#include "model/CursorGuard.h"
#include "model/HelpTexts.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "model/PropertyErrors.h"
#include "model/ValueRules.h"
#include "platform/TextUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool IsAsciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

// A message is: before, the name when the message shows one, after, and a fixed number.
struct CErrorMessage
{
    const char16_t* before;
    bool showsName;
    const char16_t* after;
    int number; // -1: none
};

// Indexed by code. The texts are the program's own, spelling included.
constexpr CErrorMessage kErrorMessages[] = {
    {u"", false, u"", -1},
    {u"Unknow error", false, u"", -1},
    {u"Save failed!", false, u"", -1},
    {u"", true, u" Element Name only alpha,numeric,underscore and start with alpha or underscore!", -1},
    {u"Already exist ", true, u" element", -1},
    {u"Only containter to be containted at ", true, u" dynamic container", -1},
    {u"Max layer is  ", false, u"", MAX_LAYER_COUNT},
    {u"Max layer height is  ", false, u"", MAX_LAYER_SIZE},
    {u"Max layer width is  ", false, u"", MAX_LAYER_SIZE},
    {u"Container index should less than child element number", false, u"", -1},
    {u"Float number only contain '-','.' and numberic!", false, u"", -1},
    {u"Int number only contain '-' and numberic", false, u"", -1},
    {u"", true, u" not number", -1},
    // The name is the whole sentence: the value, its element and key, and why, in Generate's words.
    {u"", true, u"", -1},
};
static_assert(std::size(kErrorMessages) == PROP_ERR_LAST_STORED + 1);

// The layer size settings: layer1_width ... layer6_width, layer1_height ... layer6_height. A
// size beyond the largest has a message of its own; what else Generate refuses, the value rules
// refuse.
int LayerSizeLimitCode(const QString& key, const QString& value)
{
    if (key.size() < 8 || !key.startsWith(u"layer") || key[5] < u'1' || key[5] > u'6' || key[6] != u'_')
        return PROP_ERR_NONE;
    const QStringView field = QStringView(key).mid(7);
    if ((field != u"width" && field != u"height") || Wtoi(value) <= MAX_LAYER_SIZE)
        return PROP_ERR_NONE;
    return field == u"width" ? PROP_ERR_MAX_LAYER_WIDTH : PROP_ERR_MAX_LAYER_HEIGHT;
}

} // namespace

bool IsFiniteFloatText(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    double value = 0;
    return decimal.match(text).hasMatch() && ScanFloat(text, value) && std::isfinite(value)
        && std::isfinite(static_cast<float>(value));
}

bool IsUnderflowingFloatText(const QString& text)
{
    // The digits before the exponent: one that is not 0 makes a number that is not 0.
    const qsizetype exponent = text.indexOf(u'e', 0, Qt::CaseInsensitive);
    const QStringView digits = QStringView(text).left(exponent < 0 ? text.size() : exponent);
    const bool nonzero = std::any_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    double value = 0;
    return nonzero && ScanFloat(text, value) && value == 0;
}

QString DecimalConstantRefusal(const QString& value)
{
    if (!IsFiniteFloatText(value))
        return QStringLiteral("is not a finite number!");
    return IsUnderflowingFloatText(value) ? QStringLiteral("is too close to 0 for a C constant!") : QString();
}

bool IsIdentifierText(const QString& text)
{
    if (text.isEmpty() || !(IsAsciiLetter(text[0]) || text[0] == u'_'))
        return false;
    for (QChar c : text) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_')
            return false;
    }
    return true;
}

bool IsFloatText(const QString& text)
{
    if (text.isEmpty() || !(IsAsciiDigit(text[0]) || text[0] == u'-'))
        return false;
    bool seenPoint = false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u'.' && !seenPoint)
            seenPoint = true;
        else if (!IsAsciiDigit(text[i]))
            return false;
    }
    return true;
}

bool IsIntText(const QString& text)
{
    if (text.isEmpty() || !(IsAsciiDigit(text[0]) || text[0] == u'-'))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i]))
            return false;
    }
    return true;
}

QString CMoxDoc::GetErrorText(const QString& name, int code)
{
    if (code < 0 || code >= static_cast<int>(std::size(kErrorMessages)))
        return QString::fromUtf16(kErrorMessages[PROP_ERR_UNKNOWN].before);
    const CErrorMessage& message = kErrorMessages[code];
    QString text = QString::fromUtf16(message.before);
    if (message.showsName)
        text += name;
    text += QString::fromUtf16(message.after);
    if (message.number >= 0)
        text += FormatInt(message.number);
    return text;
}

bool CMoxDoc::SetEditError(int code)
{
    if (code < 0 || code > PROP_ERR_LAST_STORED)
        return false;
    m_editError = code;
    return true;
}

bool CMoxDoc::IsNameUnused(const QString& name) { return !IsNameTaken(name); }

QString CMoxDoc::GetPropertyTitleOrKey(const QString& type, const QString& name, const QString& key)
{
    const QString title = GetElementProperty(type, name, key, QStringLiteral("title"));
    return title.isEmpty() ? key : title;
}

// widget_index picks the child a dynamic container shows; the device indexes its children
// with it unchecked, so it must name one of them. A static container ignores it.
int CMoxDoc::CheckContainerIndex(const QString& name, const QString& value)
{
    if (!IsDynamicContainer(name))
        return PROP_ERR_NONE;
    const int count = CountContainerChildren(QStringLiteral("container"), name);
    if (count < 0) {
        m_errorName = name;
        return PROP_ERR_NOT_CONTAINER;
    }
    const int32_t index = Wtoi(value);
    if (index < 0 || index >= count)
        return PROP_ERR_CONTAINER_INDEX;
    return PROP_ERR_NONE;
}

// What the row's kind takes at all: a number row is never empty, a float or int row holds its
// digits. Codes of the row's own messages; PROP_ERR_NONE when the text has the row's form.
int CMoxDoc::CheckRowFormat(const QString& type, const QString& name, const QString& key, const QString& kind,
                            const QString& value)
{
    if (kind == u"number" && value.isEmpty()) {
        m_errorName = GetPropertyTitleOrKey(type, name, key);
        return PROP_ERR_NOT_NUMBER;
    }
    if (kind == u"float" && !IsFloatText(value))
        return PROP_ERR_BAD_FLOAT;
    if (kind == u"int" && !IsIntText(value))
        return PROP_ERR_BAD_INT;
    return PROP_ERR_NONE;
}

// What a value means among the other elements: a dynamic container's shown child and what it
// may hold.
int CMoxDoc::CheckElementRelations(const QString& type, const QString& name, const QString& key, const QString& kind,
                                   const QString& value)
{
    if (type != u"container")
        return PROP_ERR_NONE;
    if (kind == u"number" && key == u"widget_index")
        return CheckContainerIndex(name, value);
    if (kind == u"check" && key == u"static_mode" && value == u"false" && CountContainerChildren(type, name) < 0) {
        m_errorName = name;
        return PROP_ERR_NOT_CONTAINER;
    }
    return PROP_ERR_NONE;
}

// The checks of every edit, in one order: the name, the row's own form, the largest layer, the
// value rules Generate checks the project by, the pages on a layer switched off, and then the
// element's relations.
int CMoxDoc::ValidatePropertyValue(const QString& type, const QString& name, const QString& key, const QString& kind,
                                   const QString& newValue, const QString& oldValue, CLayerSwitchPlan* layers)
{
    m_errorName.clear();
    if (newValue == oldValue)
        return PROP_ERR_NONE;

    if (kind == u"editName" && key == u"name") {
        if (!IsIdentifierText(newValue)) {
            m_errorName = newValue;
            return PROP_ERR_BAD_NAME;
        }
        if (!IsNameUnused(newValue)) {
            m_errorName = newValue;
            return PROP_ERR_NAME_EXISTS;
        }
        return PROP_ERR_NONE;
    }
    const CValueRule* rule = FindValueRule(type, key);
    // A value the rule requires is refused empty in Generate's words, whatever the row's form.
    if (!newValue.isEmpty() || !rule || !rule->required) {
        const int formatCode = CheckRowFormat(type, name, key, kind, newValue);
        if (formatCode != PROP_ERR_NONE)
            return formatCode;
    }
    const int layerCode = LayerSizeLimitCode(key, newValue);
    if (layerCode != PROP_ERR_NONE)
        return layerCode;
    const int ruleCode = CheckValueRules(type, name, {key}, {newValue});
    if (ruleCode != PROP_ERR_NONE)
        return ruleCode;
    CLayerSwitchPlan plan;
    const int layerSwitchCode = CheckLayerSwitch(type, key, newValue, layers ? *layers : plan);
    if (layerSwitchCode != PROP_ERR_NONE)
        return layerSwitchCode;
    return CheckElementRelations(type, name, key, kind, newValue);
}

int CMoxDoc::CheckValueRules(const QString& type, const QString& name, const QStringList& keys,
                             const QStringList& values)
{
    m_errorName.clear();
    // What the rule of the value takes: a choice its options, the enabled layers or the fonts, a
    // child's index the element's children.
    const auto refusalOf = [&](const CValueRule& rule, const QString& value) {
        QStringList options;
        if (rule.kind == CValueKind::Option)
            GetPropertyList(type, name, QString::fromUtf16(rule.key), options);
        else if (rule.kind == CValueKind::Layer)
            GetEnabledLayers(options);
        else if (rule.kind == CValueKind::Font)
            GetFontNames(options);
        else if (rule.kind == CValueKind::ChildIndex)
            GetRelationChildren(type, name, options);
        const QString refusal = ValueRefusal(rule, value, options);
        return refusal.isEmpty() ? QString() : ValueRefusalMessage(rule, name, value, refusal);
    };
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i) {
        const CValueRule* rule = FindValueRule(type, keys[i]);
        if (rule)
            m_errorName = refusalOf(*rule, values[i]);
        if (!m_errorName.isEmpty())
            return PROP_ERR_VALUE_RULE;
    }
    // A choice that makes values read judges them as the element holds them, as Generate would.
    for (qsizetype i = 0; i < keys.size() && i < values.size(); ++i) {
        QStringList read = KeysReadWhen(type, keys[i], values[i]);
        read.removeIf([&](const QString& key) { return keys.contains(key); });
        CValuePlaces places;
        FindValuePlaces(type, name, read, places);
        for (qsizetype k = 0; k < read.size(); ++k) {
            const CValueRule* rule = FindValueRule(type, read[k]);
            const int32_t place = places.values[static_cast<size_t>(k)];
            if (!rule)
                continue;
            if (place == 0 && !rule->mayLack)
                m_errorName = MissingValueMessage(*rule, name);
            else if (place != 0)
                m_errorName = refusalOf(*rule, ReadValueAt(place));
            if (!m_errorName.isEmpty())
                return PROP_ERR_VALUE_RULE;
        }
    }
    if (type != kTextType)
        return PROP_ERR_NONE;
    // The anchor joins three values: the ones not being set are the element's own.
    const auto isSet = [&](const char16_t* key) { return keys.contains(QStringView(key)); };
    if (std::none_of(kTextAnchorKeys.begin(), kTextAnchorKeys.end(), isSet))
        return PROP_ERR_NONE;
    QString anchor[std::size(kTextAnchorKeys)];
    for (size_t k = 0; k < std::size(kTextAnchorKeys); ++k) {
        const QString key = QString::fromUtf16(kTextAnchorKeys[k]);
        const qsizetype given = keys.indexOf(key);
        anchor[k] = given >= 0 && given < values.size() ? values[given] : GetElementProperty(type, name, key, kValue);
    }
    m_errorName = TextAnchorRefusal(name, anchor[0], anchor[1], anchor[2]);
    return m_errorName.isEmpty() ? PROP_ERR_NONE : PROP_ERR_VALUE_RULE;
}

// The option list a choice kind is stored against; false for kinds stored as text.
bool CMoxDoc::GetChoiceOptions(const QString& type, const QString& name, const QString& key, const QString& kind,
                               QStringList& options)
{
    if (kind == u"combo" || kind == u"comboChannel")
        GetPropertyList(type, name, key, options);
    else if (kind == u"comboFontID")
        GetFontNames(options);
    else if (kind == u"comboLayer")
        GetEnabledLayers(options);
    else
        return false;
    return true;
}

int CMoxDoc::ApplyPropertyEdit(const QString& type, const QString& name, const QString& key, const QString& kind,
                               const QString& newValue, const QString& oldValue)
{
    if (newValue == oldValue)
        return PROP_ERR_NONE;
    // The pages keep the layers they stand on: their stored positions follow the switch.
    CLayerSwitchPlan layers;
    const int code = ValidatePropertyValue(type, name, key, kind, newValue, oldValue, &layers);
    if (code != PROP_ERR_NONE)
        return code;

    const bool rename = kind == u"editName" && key == u"name";
    {
        CCursorGuard guard(m_xmlProject);
        // An empty type finds nothing: configuration pages pass "config" themselves, so that a
        // commit never lands on another element that shares the section's name.
        if (FindEntity(type, name, true).isEmpty())
            return PROP_ERR_SAVE_FAILED;

        bool stored = false;
        QStringList options;
        if (rename)
            stored = RenameElement(type, name, newValue);
        else if (GetChoiceOptions(type, name, key, kind, options))
            stored = SetAttrValue({key, kValue}, m_xmlProject, FormatInt(FindStringIndex(options, newValue)));
        else
            stored = SetAttrValue({key, kValue}, m_xmlProject, newValue);
        for (const auto& [page, layer] : layers.moved)
            stored = SetElementProperty(QStringLiteral("page"), page, QStringLiteral("layer"), kValue, layer) && stored;
        if (!stored)
            return PROP_ERR_SAVE_FAILED;
    }

    // The cursor is back where the caller left it before the views hear of the change.
    if (rename) {
        RenameSelection(type, name, newValue);
        if (type == u"font")
            RenameFont(name, newValue);
        SetRenamed(true);
        NotifyNameChanged(name, newValue);
    } else {
        // The font list entry is built from the element's properties: keep it in step.
        if (type == u"font")
            RebuildFont(name);
        NotifyPropertyChanged();
    }
    return PROP_ERR_NONE;
}

QString CMoxDoc::GetPropertyKindAt(int row)
{
    if (row < 1)
        return QString();
    CCursorGuard guard(m_xmlProject);
    if (!m_xmlProject.Descend() || !m_xmlProject.NextElement(u"attr") || !m_xmlProject.Descend())
        return QString();
    for (int i = 0; i < row; ++i) {
        if (!m_xmlProject.NextElement())
            return QString();
    }
    if (!m_xmlProject.NextChildElement(u"type"))
        return QString();
    return m_xmlProject.GetChildText();
}

QString CMoxDoc::GetSelectedPropertyKind(int row)
{
    QString type;
    QString name;
    if (!GetCurrentSelection(type, name))
        return QString();
    // Configuration sections are entities of type config.
    if (m_tabMode == TAB_CONFIGURE)
        type = QStringLiteral("config");
    CCursorGuard guard(m_xmlProject);
    if (FindEntity(type, name, true).isEmpty())
        return QString();
    return GetPropertyKindAt(row);
}

QString CMoxDoc::GetPropertyHelp(int row)
{
    QString type;
    QString name;
    if (row < 1 || !GetCurrentSelection(type, name))
        return QString();
    return GetHelpText(type, row);
}
