#pragma once
// Tag names of the project schema that the model addresses by name.

#include <QString>

inline const QString kProjectRoot = QStringLiteral("HMI_TOOL_PRJ");
inline const QString kEntity = QStringLiteral("entity");
inline const QString kRelation = QStringLiteral("relation");
inline const QString kElement = QStringLiteral("element"); // a relation node's link list
inline const QString kAttr = QStringLiteral("attr");       // an entity's properties

// Fields of a property.
inline const QString kTitle = QStringLiteral("title");
inline const QString kValue = QStringLiteral("value");
inline const QString kType = QStringLiteral("type");
inline const QString kList = QStringLiteral("list");

// The property every element has.
inline const QString kName = QStringLiteral("name");
