#pragma once
// Values of a project file are pasted into the user's firmware source. Before any file is
// written, generation refuses a value that would not stand in C as the value it claims to be
// (a number that fits its field, a function or element name, a switch), so a shared project
// cannot put code of its own into a build. One table names every property a writer pastes
// and the rule its value must pass.

#include <QString>

class CGenContext;

// Whether the table names the property key of elements of type (every key a writer pastes).
bool IsPastedKeyChecked(const QString& type, const QString& key);

// Reports every unsafe or missing value of the project, and every name that is not its
// element's tag, naming element and property, and notes each for the writers; false when any.
bool CheckValueSafety(const CGenContext& context);
