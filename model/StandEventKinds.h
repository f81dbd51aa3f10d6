#pragma once
// The kinds of stand event and the option texts a stand event's event holds for them: the one
// list the run, the value rules and the code generator take their names from, so that an event
// cannot be spelt one way where it is raised and another where it is checked or written.

#include <QString>

#include <array>
#include <cstddef>

// In the order of the positions a project stores for the kinds.
enum class EStandEventKind
{
    Run,
    ButtonPress,
    ButtonUp,
    ButtonLongPress,
    ButtonRepeat,
    ProgramControl,
    PageOn,
    PageOff,
    Count
};

inline constexpr std::array<const char16_t*, static_cast<size_t>(EStandEventKind::Count)> kStandEventKindTexts = {
    u"Run",           u"Button Press",    u"Button Up", u"Button Long Press",
    u"Button Repeat", u"Program Control", u"Page On",   u"Page Off",
};

// The option text of kind.
constexpr const char16_t* StandEventOption(EStandEventKind kind)
{
    return kStandEventKindTexts[static_cast<size_t>(kind)];
}

inline QString StandEventText(EStandEventKind kind) { return QString::fromUtf16(StandEventOption(kind)); }
