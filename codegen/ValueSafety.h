#pragma once
// Values of a project file are pasted into the user's firmware source. Before any file is
// written, generation refuses a value that would not stand in C as the value it claims to be
// (a number that fits its field, a function or element name, a switch), so a shared project
// cannot put code of its own into a build. One table names every property a writer pastes
// and the rule its value must pass.

#include <QString>

class CGenContext;

// Whole text is a C decimal floating constant ("3", "-0.5", "1e1", ".5") of finite value.
bool IsFiniteFloatText(const QString& text);
// A constant of text that is not 0 but nearer 0 than any double ("1e-400"): C refuses it.
bool IsUnderflowingFloatText(const QString& text);

// Whether the table names the property key of elements of type (every key a writer pastes).
bool IsPastedKeyChecked(const QString& type, const QString& key);

// Reports every unsafe or missing value of the project, and every name that is not its
// element's tag, naming element and property, and notes each for the writers; false when any.
bool CheckValueSafety(const CGenContext& context);
