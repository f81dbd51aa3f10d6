#pragma once
// The editing commands of the project trees, as functions over the document. A tree node is
// named by its selection path: the flat (kind, name) pairs from the tree's root down to it.
// Each command returns the text the user must be shown, "" when there is nothing to say.

#include <QString>
#include <QStringList>

class CMoxDoc;

// The user's message for an add-element result code; "" for success and unknown codes.
QString GetAddResultMessage(int code);

// Kinds that Move Up and Move Down reorder among their siblings.
bool IsMovableKind(const QString& kind);

// Adds a new element of kind under the document's current selection, whose kind is selectedKind.
QString AddElementUnder(CMoxDoc& doc, const QString& selectedKind, const QString& kind);

// Deletes the node at path: below its collection the element leaves the project, anywhere
// else only that link goes.
QString DeleteElementAt(CMoxDoc& doc, const QStringList& path);

// Moves the node at path before its previous sibling (up) or after its next one; sibling is
// the (kind, name) pair of that sibling, empty when there is none.
QString MoveElementAt(CMoxDoc& doc, const QStringList& path, const QStringList& sibling, bool up);

// The name of the element that would contain itself if (kind, name) were linked below the
// node at targetPath; "" when the link makes no cycle or a path cannot be read.
QString FindCopyCycle(CMoxDoc& doc, const QStringList& targetPath, const QString& kind, const QString& name);

// Links the existing element (kind, name) under (parentKind, parentName), before the link
// beforeName or at the end when it is empty.
QString LinkElementUnder(CMoxDoc& doc, const QString& parentKind, const QString& parentName, const QString& kind,
                         const QString& name, const QString& beforeName);

// Links the tab's copied element below the node at targetPath.
QString PasteCopiedAt(CMoxDoc& doc, const QStringList& targetPath);

// Links the dragged node's element as the last child of the target (asChild) or before it.
QString DropElement(CMoxDoc& doc, const QStringList& draggedPath, const QStringList& targetPath, bool asChild);

// Starts and stops a run of the selected event node.
QString RunAction(CMoxDoc& doc);
QString StopAction(CMoxDoc& doc);
