#pragma once
// Element types, collections, the tree's parent/child table and small string-list
// functions shared by the model and its users.

#include <QString>
#include <QStringList>

class CIndexedXml;

// Run mode
constexpr int MODE_RUNNING = 0;
constexpr int MODE_EDIT = 1;
constexpr int MODE_PAUSED = 2;

// Tab mode of the left pane
constexpr int TAB_CONFIGURE = 0;
constexpr int TAB_APPLICATION = 1;
constexpr int TAB_RESOURCE = 2;
constexpr int TAB_EVENT_ACTION = 3;

// Most elements a view expands from one root (the tree, the preview scene). Links may share
// their children level after level (each of two containers holding both of the next two), which
// doubles the expansion with every level: a small hand-edited file could ask for millions.
constexpr int kMaxExpandedElements = 65536;

bool IsElementType(const QString& type);
bool IsRelationNodeType(const QString& type);
bool IsCollectionType(const QString& type);
bool IsPageOrContainer(const QString& type);
// The plural collection of an element type; "" for types without one.
QString GetCollectionName(const QString& type);
// Whether the trees accept childType below parentType.
bool IsAllowedChild(const QString& parentType, const QString& childType);

bool StringArraysEqual(const QStringList& a, const QStringList& b);
// Strips prefix from path and appends the last keep items of the prefix and the rest of path.
bool StripPathPrefix(const QStringList& path, const QStringList& prefix, QStringList& out, int keep);
// In a flat list of (a, b) pairs: the a of the last pair whose b is name.
QString GetPairedName(const QStringList& pairs, const QString& name);
// Position of the first item equal to text; 0 also when there is none.
int FindStringIndex(const QStringList& list, const QString& text);

// Moves from the current element of store down to attr/path[0]/path[1]/...; false when a
// step is missing (the cursor is then somewhere on the way: callers guard it).
bool DescendAttrPath(const QStringList& path, CIndexedXml& store);
// Reads below the current element of store: attr/path[0]/path[1]/...; text or tag.
QString GetAttrValue(const QStringList& path, bool tagFlag, CIndexedXml& store);
// Appends option index (or all options for a negative index) of attr/key/list.
bool GetAttrListItems(const QString& key, int index, bool tagFlag, CIndexedXml& store, QStringList& items);

// The font faces installed on the system, for the font-face choice.
void GetSystemFontFaces(QStringList& names);

// Whether text can stand as an element's tag in the project file: a letter or underscore,
// then letters, digits, underscores, hyphens or dots (ASCII only).
bool IsXmlTagName(const QString& text);
