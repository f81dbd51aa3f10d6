/*
 * Decides whether the engine can apply a set action to its target, and whether each Set text fits
 * its text's slot. CheckSetAction looks up the target's type, then CheckSetActionTarget walks the
 * rule table kRules in order. For the action's kind, it applies the rules naming that type, or the
 * catch-all rules without a type when none names it. It returns the first failing rule's message,
 * filled in by ComposeMessage. CheckSetTextLengths reads every set action row, finds the text each
 * Set text action names and reports each one whose text is longer than that text's NumberChars.
 */
#include "codegen/SetActionChecks.h"

#include "codegen/ActionDataKinds.h"
#include "codegen/GenContext.h"
#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/TextUtil.h"

#include <QHash>

#include <iterator>

namespace {

// The holds functions of the rules read the action through this bundle; it keeps references to the
// caller's strings, so it lives only within one CheckSetActionTarget call.
struct CCheckInput
{
    CMoxDoc& doc;
    const QString& type;
    const QString& target;
    const QString& value1;

    // Compares the target's property key, read as its kValue, exactly with expected; for example
    // static_mode must read "false" for an editable text.
    bool Is(const char16_t* key, const char16_t* expected) const
    {
        return doc.GetElementProperty(type, target, QString::fromUtf16(key), kValue) == QStringView(expected);
    }
};

using Holds = bool (*)(const CCheckInput&);

// Each kind sets bit 1 << kind: Kinds({0, 1}) is 3 and Kinds({4}) is 16.
constexpr int Kinds(std::initializer_list<int> kinds)
{
    int mask = 0;
    for (int kind : kinds)
        mask |= 1 << kind;
    return mask;
}

// One rule: for the kinds of the mask and the target type (null: every type no other rule of
// the kind names), holds must be true or message refuses. Within a message {S} is the target's
// type, a blank and its name, {N} the action, {V} value 1 and {P} "Please check {N} action.".
struct CSetActionRule
{
    int kindMask;
    const char16_t* targetType;
    Holds holds;
    const char16_t* message;
};

// Order matters, as the first failing rule that fits wins. A text moved by kind 0 is first refused
// as static, and only then for "Dynamic x,y". Kinds 11 and 12 name no type, so their rules fit
// every target and check value 1 alone. A page always passes kind 5, and any other type meets its
// catch-all.
const CSetActionRule kRules[] = {
    {Kinds({0, 1}), u"text", [](const CCheckInput& in) { return in.Is(u"static_mode", u"false"); },
     u"{S} is static text! Can't execute Set position or Set position inc action.{P}"},
    // An editable text moves only with its "Dynamic x,y" ticked: say so, as it is not static.
    {Kinds({0, 1}), u"text", [](const CCheckInput& in) { return in.Is(u"dynamic_xy", u"true"); },
     u"{S} has \"Dynamic x,y\" off! Can't execute Set position or Set position inc action until it is ticked.{P}"},
    {Kinds({0, 1}), u"fill_rect", [](const CCheckInput& in) { return in.Is(u"static_mode", u"false"); },
     u"{S} is static Fill rect! Can't execute Set position or Set position inc action.{P}"},
    {Kinds({0, 1}), u"image", [](const CCheckInput& in) { return in.Is(u"dynamic_xy", u"true"); },
     u"{S} is not dynamic xy image!Can't execute Set position or Set position inc action.{P}"},
    {Kinds({0, 1}), nullptr, [](const CCheckInput&) { return false; }, u"{S} Can't modify position. {P}"},
    {Kinds({2, 3}), u"fill_rect", [](const CCheckInput& in) { return in.Is(u"static_mode", u"false"); },
     u"{S} is static Fill rect! Can't execute Set width and height or Set W/H inc action.{P}"},
    {Kinds({2, 3}), nullptr, [](const CCheckInput&) { return false; }, u"{S} Can't modify width and height. {P}"},
    {Kinds({4}), u"container", [](const CCheckInput& in) { return in.doc.IsDynamicContainer(in.target); },
     u"{S} is not dynamic container! Can't execute Set dynamic container action.{P}"},
    {Kinds({4}), u"container", [](const CCheckInput& in) { return in.doc.GetElementType(in.value1) == kContainerType; },
     u"{S} child {V}is not container Can't execute Set dynamic container action.{P}"},
    {Kinds({4}), nullptr, [](const CCheckInput&) { return false; },
     u"{S} is not container! Can't execute Set dynamic container action.{P}"},
    {Kinds({5}), u"page", [](const CCheckInput&) { return true; }, u""},
    {Kinds({5}), nullptr, [](const CCheckInput&) { return false; },
     u"{S} is not screen! Can't execute Set page on/off action.{P}"},
    {Kinds({6}), u"text", [](const CCheckInput& in) { return in.Is(u"static_mode", u"false"); },
     u"{S} is static text! Can't execute Set text action.{P}"},
    {Kinds({6}), nullptr, [](const CCheckInput&) { return false; },
     u"{S} is not a text! Can't execute Set text action.{P}"},
    {Kinds({7}), u"text",
     [](const CCheckInput& in) { return in.Is(u"static_mode", u"false") && in.Is(u"textscrollmode", u"true"); },
     u"{S} is not scroll text ! Can't execute Set text_scroll on/off action.{P}"},
    {Kinds({7}), nullptr, [](const CCheckInput&) { return false; },
     u"{S} is not a text! Can't execute Set text_scroll on/off action.{P}"},
    {Kinds({8}), u"fill_rect", [](const CCheckInput& in) { return in.Is(u"static_mode", u"false"); },
     u"{S} is not a Fill ! Can't execute set_for_color action.{P}"},
    {Kinds({8}), nullptr, [](const CCheckInput&) { return false; },
     u"{S} is not a Fill! Can't execute set_for_color action.{P}"},
    {Kinds({11}), nullptr, [](const CCheckInput& in) { return !in.value1.isEmpty(); },
     u"{N}send empty event! Can't execute Send event action.{P}"},
    {Kinds({11}), nullptr,
     [](const CCheckInput& in) {
         // Value 1 names the event to send; it must be a custom or stand event. An empty one was
         // already refused by the rule before this one.
         const QString type = in.doc.GetElementType(in.value1);
         return type == kCustomEventType || type == kStandEventType;
     },
     u"send invalide event! Can't execute Send event action.{P}"},
    {Kinds({12}), nullptr, [](const CCheckInput& in) { return !in.value1.isEmpty(); },
     u"{N}call  empty function! Can't execute Call Function action.{P}"},
};

// A kind outside 0 to SET_ACTION_KIND_COUNT - 1 matches no rule. This also keeps the shift in
// range. Such an action passes every rule.
bool RuleIsFor(const CSetActionRule& rule, int kind)
{
    return kind >= 0 && kind < SET_ACTION_KIND_COUNT && (rule.kindMask & (1 << kind)) != 0;
}

// Decides whether the catch-all rules of the kind apply. For kind 0, "image" is named, so "Can't
// modify position" is skipped for it. "container" is not named, so for a container that catch-all
// refuses.
bool AnyRuleNamesType(int kind, const QString& type)
{
    for (const CSetActionRule& rule : kRules) {
        if (RuleIsFor(rule, kind) && rule.targetType && type == QStringView(rule.targetType))
            return true;
    }
    return false;
}

// One pass over the template, so a name that itself holds "{N}" is not expanded again.
QString ComposeMessage(const char16_t* text, const QString& type, const QString& target, const QString& action,
                       const QString& value1)
{
    // The "{P}" text, built once for each message.
    const QString please = QStringLiteral("Please check ") + action + QStringLiteral(" action.");
    const QStringView pattern(text);
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A placeholder is exactly three units, "{X}", and its closing brace must lie inside the
        // template. An unknown letter is copied as it stands. Example: "{S} is static text!" with
        // type text and target T1 gives "text T1 is static text!".
        if (pattern[i] == u'{' && i + 2 < pattern.size() && pattern[i + 2] == u'}') {
            switch (pattern[i + 1].unicode()) {
            case u'S': out += type + u' ' + target; break;
            case u'N': out += action; break;
            case u'V': out += value1; break;
            case u'P': out += please; break;
            default: out += pattern.mid(i, 3); break;
            }
            // Skips the letter and the brace. Substitutions go only to out, so a name holding
            // "{N}" is never scanned.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A long text is shown by its start, cut between characters.
QString QuoteShown(const QString& text)
{
    // Texts of at most 40 UTF-16 units show whole. Otherwise the cut drops to 39 when unit 40 is a
    // high surrogate, so a pair is not split, and an ellipsis (U+2026) is added.
    constexpr qsizetype kShownUnits = 40;
    if (text.size() <= kShownUnits)
        return text;
    qsizetype cut = kShownUnits;
    if (text[cut - 1].isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

// Counts characters as the user sees them, and says why the slot needs more when a character
// beyond U+FFFF takes two of its places.
QString SetTextTooLongMessage(const QString& action, const QString& text, const QString& target, int32_t slot)
{
    // toUcs4 counts code points, while size() counts UTF-16 units. For "a😀" that is 2 characters
    // but 3 units, so the message adds "it needs 3".
    const qsizetype characters = text.toUcs4().size();
    QString message = QStringLiteral("The set_action \"%1\" sets \"%2\", %3 %4, into the text \"%5\", whose Number of "
                                     "characters is %6")
                          .arg(action, QuoteShown(text), QString::number(characters),
                               characters == 1 ? QStringLiteral("character") : QStringLiteral("characters"), target,
                               QString::number(slot));
    if (characters != text.size())
        message += QStringLiteral("; it needs %1, as an emoji or any other character beyond U+FFFF takes two")
                       .arg(text.size());
    return message + QStringLiteral(". Shorten the set_action's Text or raise the text's Number of characters.");
}

} // namespace

QString CheckSetAction(CMoxDoc& doc, int kind, const QString& action, const QString& target, const QString& value1,
                       const QString& value2)
{
    // An empty or unknown name gives an empty type, which no rule names, so the catch-all rules of
    // the kind judge it.
    return CheckSetActionTarget(doc, kind, action, doc.GetElementType(target), target, value1, value2);
}

QString CheckSetActionTarget(CMoxDoc& doc, int kind, const QString& action, const QString& targetType,
                             const QString& target, const QString& value1, const QString& /*value2*/)
{
    // A set action left as it was added names nothing: say so, not "  Can't modify ...".
    if (target.isEmpty() && kind >= 0 && kind <= SET_ACTION_FOR_COLOR)
        return ComposeMessage(u"Set action {N} has no Set element! Choose the element it changes.", targetType, target,
                              action, value1);
    // Computed once: every typed rule of the kind is checked against the same target type.
    const bool typeNamed = AnyRuleNamesType(kind, targetType);
    const CCheckInput input{doc, targetType, target, value1};
    for (const CSetActionRule& rule : kRules) {
        if (!RuleIsFor(rule, kind))
            continue;
        // A typed rule fits only its own type. A rule without a type fits only when no rule of the
        // kind names the target's type.
        const bool fits = rule.targetType ? targetType == QStringView(rule.targetType) : !typeNamed;
        if (fits && !rule.holds(input))
            return ComposeMessage(rule.message, targetType, target, action, value1);
    }
    return QString();
}

bool CheckSetTextLengths(const CGenContext& context)
{
    // Only the kind, target and text columns are used, plus row[0], which goes into the message as
    // the action's name.
    const CElementRows actions = QueryElementRows(context, kSetActionType, SetActionQueryKeys());
    const qsizetype kindColumn = actions.Column(QStringLiteral("elem_type"));
    const qsizetype targetColumn = actions.Column(QStringLiteral("set_elem"));
    const qsizetype textColumn = actions.Column(QStringLiteral("set_text_buffer"));
    const CElementRecords& texts = context.ElementRecords(kTextType);
    const qsizetype slotColumn = texts.Column(QStringLiteral("NumberChars"));
    QHash<QString, qsizetype> textRows;
    // Filled from the last row back, and each insert replaces an earlier entry. So when a name
    // appears twice, the first row holding it is the one kept.
    for (qsizetype row = texts.names.size() - 1; row >= 0; --row)
        textRows.insert(texts.names[row], row);
    bool ok = true;
    for (const QStringList& row : actions.rows) {
        if (SetActionKindOfText(row[kindColumn]) != SET_ACTION_EDIT_TEXT)
            continue;
        const QString& target = row[targetColumn];
        // A name no text has gives -1 and an empty slot, and so is skipped below.
        const qsizetype textRow = textRows.value(target, -1);
        const QString& slot = textRow < 0 ? QString() : texts.At(textRow, slotColumn).mapped;
        // Not a text, or no slot length: the set action's and the text's own checks refuse it.
        if (slot.isEmpty())
            continue;
        // One character of the slot for each UTF-16 unit, as the text's array is written.
        const qsizetype length = row[textColumn].size();
        // For example, slot "5" and the text "hello!" (6 units) is reported. An emoji counts as
        // two units here, as the written array holds it.
        if (length <= qsizetype(Wtoi(slot)))
            continue;
        // Every too-long action is reported, not just the first, and ok turns false.
        context.Report(SetTextTooLongMessage(row[0], row[textColumn], target, Wtoi(slot)));
        ok = false;
    }
    return ok;
}
