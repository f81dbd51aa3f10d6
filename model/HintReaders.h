#pragma once
// Typed readers of the hints' payloads, so that each view decodes a hint in one place and
// never by item positions of its own. Each reader answers nullopt for a missing payload or
// one with too few items.

#include "model/DocHints.h"

#include <QString>
#include <QStringList>

#include <optional>

// An element and the node it hangs below: the payload of "added" and of "linked", which
// list these fields in different orders.
struct CElementHint
{
    QString parentType;
    QString parentName;
    QString type;
    QString name;
};

struct CElementRefHint
{
    QString type;
    QString name;
};

struct CRenameHint
{
    QString oldName;
    QString newName;
};

struct CMoveHint
{
    QString parentType;
    QString parentName;
    QString anchorName;
    QString movedName;
};

std::optional<CElementHint> ReadElementAdded(const QStringList* payload);  // HINT_ELEMENT_ADDED
std::optional<CElementHint> ReadElementLinked(const QStringList* payload); // HINT_ELEMENT_LINKED
std::optional<CElementRefHint> ReadElementRef(const QStringList* payload); // HINT_ELEMENT_DELETED, _GEOMETRY_CHANGED
std::optional<CRenameHint> ReadNameChanged(const QStringList* payload);    // HINT_NAME_CHANGED
std::optional<CMoveHint> ReadElementMoved(const QStringList* payload);     // HINT_ELEMENT_MOVED
// HINT_APP_SELECTION: false when the selection came from the tree ("false"), true otherwise
// (the preview sends "true").
std::optional<bool> ReadSelectionFromPreview(const QStringList* payload);
