#pragma once
// Tag names of the project schema and element types that the model addresses by name.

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

// The project's settings: an entity of this type and name.
inline const QString kProjectType = QStringLiteral("proj");

// Element types the model's own logic names.
inline const QString kPageType = QStringLiteral("page");
inline const QString kContainerType = QStringLiteral("container");
inline const QString kFontType = QStringLiteral("font");
inline const QString kTextType = QStringLiteral("text");
inline const QString kFillRectType = QStringLiteral("fill_rect");
inline const QString kImageType = QStringLiteral("image");
inline const QString kStandEventType = QStringLiteral("stand_event");
inline const QString kCustomEventType = QStringLiteral("custom_event");
inline const QString kActionGroupType = QStringLiteral("action_group");
inline const QString kTimerActionType = QStringLiteral("timer_action");
inline const QString kSetActionType = QStringLiteral("set_action");
