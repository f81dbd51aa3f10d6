#pragma once
// The names a function the generated files declare must not take besides the files' own names:
// the keywords of C, the names C99 keeps (its library's and its own) and those of the engine's
// header. A declaration of one clashes with what a header already gives the name, and the build
// fails. Names only a compiler's extensions give a meaning stay free: the files are C99. The
// lists are fixed, so an edit is judged by them as Generate judges the project.

#include <QString>

#include <span>

enum class EReservedName
{
    None,
    Standard, // the C99 library's names and macros, main, and the names C keeps for itself
    Engine    // the names of the engine's header (IsEngineName)
};

// Who keeps name; None for a name a function may take. Keywords are IsCKeyword's.
EReservedName ReservedNameKind(const QString& name);

inline bool IsReservedCName(const QString& name) { return ReservedNameKind(name) != EReservedName::None; }

// The keywords of C (C89 to C11): no generated name or called function may be one.
bool IsCKeyword(const QString& text);

// Every name the engine's header defines (its types, flags, macros and guard): the one list the
// element names and the called functions are both checked against.
std::span<const char* const> EngineNames();
bool IsEngineName(const QString& name);
