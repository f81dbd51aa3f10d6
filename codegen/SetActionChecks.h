#pragma once
// Whether the device's engine can apply a set action to its target: positions only of
// elements that move, sizes only of changeable fill rectangles, texts only of editable
// texts, and so on. Stricter than the run simulation, which applies more than the engine can.

#include <QString>

class CGenContext;
class CMoxDoc;

// Empty when the action is accepted, else the refusal message. The target's type is looked up
// by its name (empty for an empty name or a name no element has).
QString CheckSetAction(CMoxDoc& doc, int kind, const QString& action, const QString& target, const QString& value1,
                       const QString& value2);
QString CheckSetActionTarget(CMoxDoc& doc, int kind, const QString& action, const QString& targetType,
                             const QString& target, const QString& value1, const QString& value2);

// Before any file is written: the text of every Set text action must fit the slot of the text
// it sets (its NumberChars), which the engine copies it into. Reports each that does not,
// naming both; false when any.
bool CheckSetTextLengths(const CGenContext& context);
