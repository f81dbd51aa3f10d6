#pragma once
// The names a function the generated files declare must not take besides the keywords and the
// files' own names: those of the C library, of the compiler and of the engine. A declaration of
// one clashes with what the compiler or a header already gives the name, and the build fails.

#include <QString>

enum class EReservedName
{
    None,
    Standard, // the C99 library's names and macros, main, and the names C keeps for itself
    Compiler, // what gcc's GNU modes add: built-in functions outside the standard, host macros
    Engine    // the engine's types and macros that the generated files do not write themselves
};

// Who keeps name; None for a name a function may take. Keywords are IsCKeyword's.
EReservedName ReservedNameKind(const QString& name);

inline bool IsReservedCName(const QString& name) { return ReservedNameKind(name) != EReservedName::None; }
