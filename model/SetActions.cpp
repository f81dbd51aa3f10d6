// The set actions: the leaves of a run, each changing one property of one element, showing
// or hiding a page, or raising an event. The handler is chosen by the text of the option the
// set action's kind names, read as Generate reads it; a kind that names none runs nothing.

#include "model/ActionManager.h"

#include "model/MoxDoc.h"
#include "model/SchemaNames.h"
#include "platform/MessageSink.h"
#include "platform/TextUtil.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

using SetActionHandler = bool (CActionManager::*)(const QString&, const QString&, const QString&, const QString&);

// The handler of each kind, by the kind.
struct CSetActionKind
{
    ESetActionKind kind;
    SetActionHandler handler;
};

// One row per kind. The rows' order does not matter, because SetActionHandlers keys each handler
// by its kind's option text and not by its position.
const CSetActionKind kSetActionKinds[] = {
    {ESetActionKind::Position, &CActionManager::SetPosition},
    {ESetActionKind::PositionInc, &CActionManager::SetPositionInc},
    {ESetActionKind::WidthHeight, &CActionManager::SetWidthHeight},
    {ESetActionKind::WidthHeightInc, &CActionManager::SetWidthHeightInc},
    {ESetActionKind::DynContainer, &CActionManager::SetDynContainer},
    {ESetActionKind::DynContainerInc, &CActionManager::SetDynContainerInc},
    {ESetActionKind::PageOnOff, &CActionManager::SetPageOnOffAction},
    {ESetActionKind::Text, &CActionManager::SetText},
    {ESetActionKind::TextScrollOnOff, &CActionManager::SetTextScrollOnOff},
    {ESetActionKind::ForeColor, &CActionManager::SetForeColor},
    {ESetActionKind::BackColor, &CActionManager::SetBackColor},
    {ESetActionKind::ButtonStatus, &CActionManager::SetButtonStatus},
    {ESetActionKind::TextScrollStep, &CActionManager::SetTextScrollStep},
    {ESetActionKind::CallFunction, &CActionManager::CallFunction},
    {ESetActionKind::SendEvent, &CActionManager::SendEvent},
};
// Compares only the number of rows with the number of option texts; it does not check which kinds
// the rows name.
static_assert(std::size(kSetActionKinds) == kSetActionKindTexts.size(), "every kind has a handler");

// Builds the map from option text to handler once, on the first call, as a function-local static;
// "Set position", for example, maps to SetPosition. If two rows named the same kind, QHash::insert
// would keep the later handler.
const QHash<QString, SetActionHandler>& SetActionHandlers()
{
    static const QHash<QString, SetActionHandler> handlers = [] {
        QHash<QString, SetActionHandler> byText;
        for (const CSetActionKind& kind : kSetActionKinds)
            byText.insert(QString::fromUtf16(SetActionOption(kind.kind)), kind.handler);
        return byText;
    }();
    return handlers;
}

// Reads the value field of property key of element (type, name); Write below sets that same field
// and returns what SetElementProperty reports.
QString Value(CMoxDoc& doc, const QString& type, const QString& name, const QString& key)
{
    return doc.GetElementProperty(type, name, key, kValue);
}

bool Write(CMoxDoc& doc, const QString& type, const QString& name, const QString& key, const QString& value)
{
    return doc.SetElementProperty(type, name, key, kValue, value);
}

// Writes two values as given, except that a negative one leaves its key unchanged, as the
// device does with a negative coordinate or size. False when either value is empty.
bool WritePair(CMoxDoc& doc, const QString& type, const QString& name, const QString& keyA, const QString& keyB,
               const QString& valueA, const QString& valueB)
{
    // Both values must be present before either is written, so a set action that lacks one leaves
    // the target untouched and reports no change.
    if (valueA.isEmpty() || valueB.isEmpty())
        return false;
    // Wtoi judges the sign, but the text is written as given. Example: set_new_x "-1" and
    // set_new_y "40" leave x as it was, set y to "40" and return true.
    if (Wtoi(valueA) >= 0)
        Write(doc, type, name, keyA, valueA);
    if (Wtoi(valueB) >= 0)
        Write(doc, type, name, keyB, valueB);
    return true;
}

// Adds the deltas to the target's two values; 64-bit sums wrapped to 32 bits as on the device.
// False when a delta or a current value is empty.
bool AddToPair(CMoxDoc& doc, const QString& type, const QString& name, const QString& keyA, const QString& keyB,
               const QString& deltaA, const QString& deltaB)
{
    // Both current values are read before the checks, and each sum is taken in 64 bits, so the
    // addition itself cannot overflow. Example: x "100" with delta_x "-30" becomes "70", while x
    // "2147483647" with delta_x "1" wraps to "-2147483648".
    const QString a = Value(doc, type, name, keyA);
    const QString b = Value(doc, type, name, keyB);
    if (deltaA.isEmpty() || deltaB.isEmpty() || a.isEmpty() || b.isEmpty())
        return false;
    Write(doc, type, name, keyA, FormatInt(Wrap32(int64_t(Wtoi(a)) + Wtoi(deltaA))));
    Write(doc, type, name, keyB, FormatInt(Wrap32(int64_t(Wtoi(b)) + Wtoi(deltaB))));
    return true;
}

} // namespace

// Built once, on the first call. A kind's position in the list equals its enum value, so a stored
// position indexes the list directly.
const QStringList& SetActionKindOptions()
{
    static const QStringList kinds = [] {
        QStringList texts;
        for (const char16_t* text : kSetActionKindTexts)
            texts << QString::fromUtf16(text);
        return texts;
    }();
    return kinds;
}

// Returns true on every path, whatever the handler reports: with no document, when no kind is
// stored, when no handler matches and after a handler has run.
bool CActionManager::ExecuteSetAction(const QString& name)
{
    if (!m_pDoc)
        return true;
    // A set action reads and writes the project as it stands.
    FlushElapseWrites();
    // kind is compared with the option texts below; when ReadStoredKind fails, the action runs
    // nothing.
    QString kind;
    if (!ReadStoredKind(kSetActionType, name, QStringLiteral("elem_type"), kind))
        return true;
    const QString target = Value(*m_pDoc, kSetActionType, name, QStringLiteral("set_elem"));
    // An empty set_elem gives an empty target type, and the handlers that check the type refuse
    // it.
    const QString targetType = target.isEmpty() ? QString() : m_pDoc->FindElementType(target, false);
    const auto& handlers = SetActionHandlers();
    const auto found = handlers.constFind(kind);
    if (found != handlers.constEnd())
        (this->*found.value())(kSetActionType, name, targetType, target);
    return true;
}

bool CActionManager::SetPosition(const QString& type, const QString& name, const QString& targetType,
                                 const QString& target)
{
    const bool done = WritePair(*m_pDoc, targetType, target, QStringLiteral("x"), QStringLiteral("y"),
                                Value(*m_pDoc, type, name, QStringLiteral("set_new_x")),
                                Value(*m_pDoc, type, name, QStringLiteral("set_new_y")));
    // This only ever raises m_bChanged, so a handler that writes nothing leaves an earlier change
    // recorded.
    m_bChanged = m_bChanged || done;
    return done;
}

bool CActionManager::SetPositionInc(const QString& type, const QString& name, const QString& targetType,
                                    const QString& target)
{
    // Unlike SetPosition, this writes a negative result: x "10" with delta_x "-20" becomes "-10".
    const bool done = AddToPair(*m_pDoc, targetType, target, QStringLiteral("x"), QStringLiteral("y"),
                                Value(*m_pDoc, type, name, QStringLiteral("delta_x")),
                                Value(*m_pDoc, type, name, QStringLiteral("delta_y")));
    m_bChanged = m_bChanged || done;
    return done;
}

bool CActionManager::SetWidthHeight(const QString& type, const QString& name, const QString& targetType,
                                    const QString& target)
{
    // Follows the same rules as SetPosition, so a negative width or height leaves that size as it
    // was.
    const bool done = WritePair(*m_pDoc, targetType, target, QStringLiteral("width"), QStringLiteral("height"),
                                Value(*m_pDoc, type, name, QStringLiteral("set_new_width")),
                                Value(*m_pDoc, type, name, QStringLiteral("set_new_height")));
    m_bChanged = m_bChanged || done;
    return done;
}

bool CActionManager::SetWidthHeightInc(const QString& type, const QString& name, const QString& targetType,
                                       const QString& target)
{
    // Like SetPositionInc, this writes the sums whatever their sign, so width "5" with delta_w
    // "-10" becomes "-5".
    const bool done = AddToPair(*m_pDoc, targetType, target, QStringLiteral("width"), QStringLiteral("height"),
                                Value(*m_pDoc, type, name, QStringLiteral("delta_w")),
                                Value(*m_pDoc, type, name, QStringLiteral("delta_h")));
    m_bChanged = m_bChanged || done;
    return done;
}

bool CActionManager::SetDynContainer(const QString& type, const QString& name, const QString& targetType,
                                     const QString& target)
{
    QStringList children;
    // The target must be a dynamic container whose relation children can be listed. Example: with
    // children a, b and c, set_dyn_widget "c" writes widget_index "2"; an empty or unlisted name
    // writes nothing and returns false.
    if (!m_pDoc->IsDynamicContainer(target) || !m_pDoc->GetRelationChildren(targetType, target, children))
        return false;
    const QString widget = Value(*m_pDoc, type, name, QStringLiteral("set_dyn_widget"));
    const qsizetype index = widget.isEmpty() ? -1 : children.indexOf(widget);
    if (index < 0)
        return false;
    Write(*m_pDoc, targetType, target, QStringLiteral("widget_index"), FormatInt(index));
    m_bChanged = true;
    return true;
}

// Writes nothing and reports no write, yet it marks m_bChanged; SetTextScrollOnOff, SetBackColor
// and SetButtonStatus below do the same.
bool CActionManager::SetDynContainerInc(const QString&, const QString&, const QString&, const QString&)
{
    m_bChanged = true;
    return false;
}

bool CActionManager::SetPageOnOffAction(const QString& type, const QString& name, const QString& targetType,
                                        const QString& target)
{
    // Acts only on a target of type page; any other target returns false without marking a change.
    if (targetType != QStringLiteral("page"))
        return false;
    // This is set before set_screen_on_off is checked, so a value other than "true" or "false"
    // still marks a change. The cast and mask turn priority "300" into 44 and "-1" into 255.
    m_bChanged = true;
    // The page's own priority picks its slot; the device keeps it in 8 bits.
    const unsigned priority =
        static_cast<unsigned>(Wtoi(Value(*m_pDoc, targetType, target, QStringLiteral("priority")))) & 0xFFu;
    const QString onOff = Value(*m_pDoc, type, name, QStringLiteral("set_screen_on_off"));
    if (onOff == QStringLiteral("true"))
        return SetPageOnOff(target, priority, true) != 0;
    if (onOff == QStringLiteral("false"))
        return SetPageOnOff(target, priority, false) != 0;
    return false;
}

bool CActionManager::SetText(const QString& type, const QString& name, const QString& targetType, const QString& target)
{
    // Writes the buffer even when it is empty, which blanks the text; m_bChanged is set whether or
    // not the write succeeds.
    m_bChanged = true;
    return Write(*m_pDoc, targetType, target, QStringLiteral("teststring"),
                 Value(*m_pDoc, type, name, QStringLiteral("set_text_buffer")));
}

bool CActionManager::SetTextScrollOnOff(const QString&, const QString&, const QString&, const QString&)
{
    m_bChanged = true;
    return false;
}

bool CActionManager::SetForeColor(const QString& type, const QString& name, const QString& targetType,
                                  const QString& target)
{
    m_bChanged = true;
    // Recolours only a fill_rect whose static_mode is exactly "false", so a missing static_mode is
    // refused too. The colour text is written without being parsed.
    if (targetType != QStringLiteral("fill_rect")
        || Value(*m_pDoc, targetType, target, QStringLiteral("static_mode")) != QStringLiteral("false"))
        return false;
    return Write(*m_pDoc, targetType, target, QStringLiteral("drawColor"),
                 Value(*m_pDoc, type, name, QStringLiteral("set_for_color")));
}

bool CActionManager::SetBackColor(const QString&, const QString&, const QString&, const QString&)
{
    m_bChanged = true;
    return false;
}

bool CActionManager::SetButtonStatus(const QString&, const QString&, const QString&, const QString&)
{
    m_bChanged = true;
    return false;
}

bool CActionManager::SetTextScrollStep(const QString& type, const QString& name, const QString& targetType,
                                       const QString& target)
{
    m_bChanged = true;
    // Scrolls a text target only when it is dynamic and in scroll mode; m_bChanged is already set
    // even when the target is refused.
    if (targetType != QStringLiteral("text") || target.isEmpty()
        || Value(*m_pDoc, targetType, target, QStringLiteral("static_mode")) != QStringLiteral("false")
        || Value(*m_pDoc, targetType, target, QStringLiteral("textscrollmode")) != QStringLiteral("true"))
        return false;
    // The stored offset counts by its magnitude, and the result is kept at 0 or above. Examples:
    // offset "-5" with step "3" gives 8; offset "4" with step "-10" gives -6, which is written as
    // 0; a sum past the 32-bit maximum wraps negative and is also written as 0.
    const int64_t offset =
        std::llabs(int64_t(Wtoi(Value(*m_pDoc, targetType, target, QStringLiteral("textscroll_offset")))));
    const int64_t step = Wtoi(Value(*m_pDoc, type, name, QStringLiteral("set_text_scroll_step")));
    const int32_t next = std::max<int32_t>(0, Wrap32(offset + step));
    NoteScrolledText(target);
    return Write(*m_pDoc, targetType, target, QStringLiteral("textscroll_offset"), FormatInt(next));
}

bool CActionManager::CallFunction(const QString&, const QString&, const QString&, const QString&)
{
    // The function lives in the device's firmware; the designer only signals the call.
    Beep();
    // Reads none of the set action's values and always reports success.
    m_bChanged = true;
    return true;
}

bool CActionManager::SendEvent(const QString& type, const QString& name, const QString&, const QString&)
{
    // The event named by send_event must have a type according to GetEventType; otherwise nothing
    // is raised. This handler does not set m_bChanged itself.
    const QString event = Value(*m_pDoc, type, name, QStringLiteral("send_event"));
    if (GetEventType(event).isEmpty())
        return false;
    RaiseEvent(event);
    return true;
}
