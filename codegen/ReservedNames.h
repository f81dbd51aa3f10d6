#pragma once
// The names a function the generated files declare must not take besides the keywords and the
// files' own names: those C99 keeps (its library's and its own) and those of the engine's
// header. A declaration of one clashes with what a header already gives the name, and the build
// fails. Names only a compiler's extensions give a meaning stay free: the files are C99.

#include <QString>

enum class EReservedName
{
    None,
    Standard, // the C99 library's names and macros, main, and the names C keeps for itself
    Engine    // the names of the engine's header (IsEngineName)
};

// Who keeps name; None for a name a function may take. Keywords are IsCKeyword's.
EReservedName ReservedNameKind(const QString& name);

inline bool IsReservedCName(const QString& name) { return ReservedNameKind(name) != EReservedName::None; }
