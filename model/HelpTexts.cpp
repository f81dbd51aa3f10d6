/*
 * Maps an element type and a property-grid row number to the help text for that row. Each type has
 * a constant table of (row, text) pairs plus a size. GetHelpText finds the type's table by a
 * linear scan, rejects rows outside 1 to size, then scans that table's pairs for the row. All the
 * data is constexpr with static storage, so each call builds its QString from a pointer into it.
 */
#include "model/HelpTexts.h"

#include <span>

namespace {

// One help entry: the grid row it belongs to and its text, a NUL-terminated UTF-16 literal that
// fromUtf16 reads up to its terminator.
struct CHelpRow
{
    int row;
    const char16_t* text;
};

// The help of one element type; type is matched against the caller's text exactly and
// case-sensitively, and rows views one of the arrays below, whose storage outlives every call.
struct CHelpTable
{
    const char16_t* type;
    int size; // rows beyond it have no help, rows within it but not listed an empty one
    // The span takes its length from the array it is built from, so adding a pair needs no count
    // elsewhere; size is kept apart and must reach the highest row listed, or that row is never
    // looked up.
    std::span<const CHelpRow> rows;
};

// The texts are shown exactly as written, trailing blanks and tabs included.
constexpr CHelpRow kPageRows[] = {
    {2, u"Page name."},
    {4, u"Which a belongs to LCD Page ."},
    {5, u"The Priority of the page, from 0 to 254."},
};

// This table lists rows up to 12 but its size is 13, so row 13 passes the range check, finds no
// pair and returns an empty QString, as rows 3 and 4 do.
constexpr CHelpRow kFillRectRows[] = {
    {2, u"Fill name."},
    {5,
     u"Enable/disable to change x,y,width,height and color at run time. Notes:only valid when fill mode is normal. "},
    {6, u"Fill color."},
    {7,
     u"Fill type selection. Only a Normal fill is drawn on the device: a Vertical or Horizontal fill keeps its ID, "
     u"with width and height 0 in the generated tables."},
    {9, u"Fill x coordinate.left top point.range 0--LCD width."},
    {10, u"Fill y coordinate.left top point. range 0--LCD height."},
    {11, u"Fill area width.  range 0--LCD width."},
    {12, u"Fill area height. range 0--LCD height."},
};

// The highest row listed here, 21, equals the table's size, so every listed row can be reached;
// row 22 returns empty before any pair is scanned.
constexpr CHelpRow kTextRows[] = {
    {2, u"Text name."},
    {4, u"Text box width. range 0--LCD width."},
    {5, u"Text alignment."},
    {6, u"Text display is normal."},
    {7, u"Text color."},
    {8, u"Text draw mode."},
    {9, u"Font ID to be used for text."},
    {10, u"Maximum number of characters for editable text."},
    {11, u"Text direction horizontal."},
    {12, u"Enable/disable text edit at run time."},
    {13,
     u"Enable/disable text x,y position and color modified at run time.Notes:only valid when text Uneditable mode is "
     u"false."},
    {14, u"String to be displayed."},
    {15, u"Enable/disable  text scroll."},
    {18, u"Text x coordinate. the left top point.range 0--LCD width."},
    {19, u"Text y coordinate. the left top point.range 0--LCD height."},
    {21, u"Text fill mode."},
};

constexpr CHelpRow kImageRows[] = {
    {2, u"Image name."},
    {4, u"Select the image file."},
    {5, u"Enable/disable to modify the x,y of the image position at run time."},
    {6, u"Enable/disable image Compression."},
    {7, u"Selection image type."},
    {8, u"Image x coordinate. left top point.range 0--LCD width."},
    {9, u"Image y coordinate. left top point.range 0--LCD height."},
};

constexpr CHelpRow kContainerRows[] = {
    {2, u"Container name."},
    {4, u"Active container index for a dynamic Container. Note:only valid when container type is dynamic."},
    {5, u"Select the container is dynamic or static."},
};

constexpr CHelpRow kFontRows[] = {
    {2, u"Font name."},
    {3, u"Char ranges ."},
    {4, u"Font pixel format."},
    {5, u"Font height in pixels."},
    {7, u"Font type name."},
    {8, u"Font type size."},
    {9, u"Font type unit."},
    {10, u"Font type bold."},
    {11, u"Font character set."},
    {12, u"Italic."},
    {13, u"Strikeout."},
    {14, u"Underline."},
    {16, u"Background color if prerendering enabled."},
    {17, u"Enable/disable font prerendering."},
};

// A single row, 1, with size 1: any other row is outside this table's range.
constexpr CHelpRow kFontsRows[] = {
    {1, u"Anti-aliased."},
};

constexpr CHelpRow kStandEventRows[] = {
    {2, u"Stand event name."},
    {4, u"The element which cause event occurring."},
    {5, u"The type of the stand event."},
};

constexpr CHelpRow kCustomEventRows[] = {
    {2, u"Custom event name."},
};

constexpr CHelpRow kActionGroupRows[] = {
    {2, u"Action entry name."},
};

constexpr CHelpRow kTimerActionRows[] = {
    {2, u"Timer action name."},
    {3, u"The delay time of the timer action begin to run. unit is second."},
    {4,
     u"The duration time of the timer action.value <0 ,repeat do this timer action.value =0, the timer action "
     u"do one time.value >0,the timer action do the duration time.unit is second.The elapse time from the timer "
     u"action run. "},
};

// Rows missing here, such as 5, 8, 11 and 14, fall within the size of 27 and answer an empty
// QString.
constexpr CHelpRow kSetActionRows[] = {
    {2, u"Action name."},
    {3, u"The element who action performed by."},
    {4, u"The action type of the set action."},
    {6,
     u"The x-position of the set element selected element. if value<0,do not changed the x-position.Notes:1)the "
     u"element must be a dynamic xy element. 2)Active only when Action type select Set position."},
    {7,
     u"The y_position of the set element selected element. if value<0,do not changed the y-position.Notes:1)the "
     u"element must be a dynamic xy element. 2)Active only when Action type select Set position."},
    {9,
     u"The offset of the x-position.\tNotes:1)the element must be a dynamic xy element. 2)Active only when Action "
     u"type select Set position inc."},
    {10,
     u"The offset of the y-position.\tNotes:1)the element must be a dynamic xy element. 2)Active only when Action "
     u"type select Set position inc."},
    {12,
     u"The width of the set element selected element.\tif value<0,do not changed the width.Notes:1)the element "
     u"must be a dynamic w/h element. 2)Active only when Action type select Set width and height."},
    {13,
     u"The height of the set element selected element.if value<0,do not changed the width.\tNotes:1)the element "
     u"must be a dynamic w/h element. 2)Active only when Action type select Set width and height."},
    {15,
     u"The delta value of the width.\tNotes:1)the element must be a dynamic w/h element. 2)Active only when "
     u"Action type select Set w/h inc. "},
    {16,
     u"The delta value of the height.\tNotes:1)the element must be a dynamic w/h element. 2)Active only when "
     u"Action type select Set w/h inc. "},
    {18,
     u"The child of the dynamic container. \tNotes:1)the element must be a dynamic container. 2)Active only when "
     u"Action type select Set dynamic container. "},
    {20,
     u"Select the set element selected page active or not.tick says set page on and not tick says set page "
     u"off.Notes:1)the element must be a page. 2)Active only when Action type select Set page on/off."},
    {22,
     u"The set element selected text display string. Notes:1)the element must be a dynamic text 2)\tActive only "
     u"when Action type select Set text."},
    {23,
     u"The set element selected text scroll step.\tNotes:1)the element must be a dynamic text.and textscrollmode "
     u"text. 2)Active only when Action type select Set text scroll step."},
    {25,
     u"The set element selected element color.\tNOtes:1)the element must be a dynamic prop \telement.2)Active "
     u"only when Action type select Set foreground color."},
    {26, u"The event name would be active.\tNotes: Active only when Action type select Send event."},
    {27, u"The function name would be call.\tNotes:Active only when Action type select Call function."},
};

// Searched in this order; each type appears once, so the first match is the only one, and a type
// not listed gets no table.
constexpr CHelpTable kHelpTables[] = {
    {u"page", 5, kPageRows},
    {u"fill_rect", 13, kFillRectRows},
    {u"text", 21, kTextRows},
    {u"image", 10, kImageRows},
    {u"container", 6, kContainerRows},
    {u"font", 17, kFontRows},
    {u"fonts", 1, kFontsRows},
    {u"stand_event", 5, kStandEventRows},
    {u"custom_event", 2, kCustomEventRows},
    {u"action_group", 2, kActionGroupRows},
    {u"timer_action", 4, kTimerActionRows},
    {u"set_action", 27, kSetActionRows},
};

// A linear scan of twelve entries, returning a pointer into the static array, good for the whole
// run, or nullptr for an unknown type.
const CHelpTable* FindHelpTable(const QString& type)
{
    for (const CHelpTable& table : kHelpTables) {
        if (type == QStringView(table.type))
            return &table;
    }
    return nullptr;
}

} // namespace

QString GetHelpText(const QString& type, int row)
{
    const CHelpTable* table = FindHelpTable(type);
    // Example: ("page", 5) finds the page table of size 5, passes this check and returns the
    // priority text; ("page", 6), ("page", 0) or an unlisted type returns an empty QString here.
    if (table == nullptr || row < 1 || row > table->size)
        return QString();
    // Pairs are scanned in order and the first with the row wins; no table lists a row twice, so
    // their order does not change the answer.
    for (const CHelpRow& entry : table->rows) {
        if (entry.row == row)
            return QString::fromUtf16(entry.text);
    }
    // A row within range that no pair lists, such as page row 3, ends here with an empty QString.
    return QString();
}
