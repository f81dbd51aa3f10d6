#pragma once
// The kinds of set action and the option texts a set action's elem_type holds for them: the one
// list the run, the value rules and the code generator take their names from, so that a kind
// cannot be spelt one way where it is run and another where it is checked or written.

#include <QStringList>

#include <array>
#include <cstddef>

// In the order of the positions a project stores for the kinds.
enum class ESetActionKind
{
    Position,
    PositionInc,
    WidthHeight,
    WidthHeightInc,
    DynContainer,
    DynContainerInc,
    PageOnOff,
    Text,
    TextScrollOnOff,
    ForeColor,
    BackColor,
    ButtonStatus,
    TextScrollStep,
    CallFunction,
    SendEvent,
    Count
};

inline constexpr std::array<const char16_t*, static_cast<size_t>(ESetActionKind::Count)> kSetActionKindTexts = {
    u"Set position",
    u"Set position inc",
    u"Set width and height",
    u"Set W/H inc",
    u"Set dynamic container",
    u"Set dynamic container inc",
    u"Set page on/off",
    u"Set text",
    u"Set text_scroll on/off",
    u"Set foreground color",
    u"Set background color",
    u"Set button status",
    u"Set text scroll step",
    u"Call Function",
    u"Send event",
};

// The option text of kind.
constexpr const char16_t* SetActionOption(ESetActionKind kind)
{
    return kSetActionKindTexts[static_cast<size_t>(kind)];
}

// Every kind's option text, in the stored order.
const QStringList& SetActionKindOptions();
