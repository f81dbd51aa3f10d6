#pragma once
// View-update hints: the numbers the document sends to its views, and the observer
// interface through which a view receives them without the document knowing widgets.

#include <QStringList>

constexpr int HINT_DEFAULT = 0;            // the initial update of each view; not sent by the document
constexpr int HINT_DOCUMENT_RESET = 1;     // empty list
constexpr int HINT_ELEMENT_ADDED = 4;      // [name, type, parentType, parentName]
constexpr int HINT_ELEMENT_LINKED = 6;     // [parentType, parentName, type, name]
constexpr int HINT_ELEMENT_DELETED = 7;    // [type, name]
constexpr int HINT_NAME_CHANGED = 8;       // [oldName, newName]
constexpr int HINT_PROPERTY_CHANGED = 9;   // empty list
constexpr int HINT_ELEMENT_MOVED = 10;     // [parentType, parentName, anchorName, movedName]
constexpr int HINT_GEOMETRY_CHANGED = 11;  // [type, name]
constexpr int HINT_TAB_CONFIGURE = 18;     // none
constexpr int HINT_CONFIG_SECTION = 19;    // none
constexpr int HINT_TAB_APPLICATION = 20;   // none
constexpr int HINT_APP_SELECTION = 21;     // ["true"] from the preview, ["false"] from the tree
constexpr int HINT_TAB_RESOURCE = 22;      // none
constexpr int HINT_RES_SELECTION = 23;     // [""]
constexpr int HINT_TAB_EVENT_ACTION = 24;  // none
constexpr int HINT_EVENT_SELECTION = 25;   // [""]
constexpr int HINT_FONT_EDITED = 26;       // [""]
constexpr int HINT_GRID_APPLICATION = 29;  // empty list
constexpr int HINT_GRID_RESOURCE = 30;     // empty list
constexpr int HINT_GRID_CONFIGURE = 31;    // empty list
constexpr int HINT_GRID_EVENT_ACTION = 32; // empty list
constexpr int HINT_RUN_STARTED = 33;       // empty list
constexpr int HINT_RUN_STOPPED = 34;       // empty list
constexpr int HINT_RUN_PAUSED = 35;        // empty list
constexpr int HINT_RUN_RESUMED = 36;       // empty list

// A view of the document. Notified synchronously; payload is null when the hint carries
// none, and otherwise lives only for the duration of the call.
class IDocObserver
{
public:
    virtual ~IDocObserver() = default;
    virtual void OnDocumentHint(int hint, const QStringList* payload) = 0;
};
