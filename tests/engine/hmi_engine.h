#ifndef HMI_ENGINE_H
#define HMI_ENGINE_H
/* Stand-in for the device engine's header: the types and macros that the generated files use,
   so that the tests can compile those files. Each file's generator adds what its file needs. */

#include <stddef.h>
#include <stdint.h>

/* Where the device keeps constant tables and variables; nothing special on the host. */
#define DISPLAY_SEGMENT_ROM
#define DISPLAY_SEGMENT_RAM

/* Integer types of the engine. */
typedef uint8_t UINT8;
typedef int16_t INT16;
typedef uint16_t UINT16;

/* Fonts (hmi_res_font.dac): a glyph's placement and bitmap, the range entries the engine searches
   for a character code, and one row per font. */
typedef struct
{
    UINT8 left;  /* pen to the glyph box */
    UINT8 right; /* glyph box to the next pen position */
    UINT8 top;   /* cell top to the glyph box */
    INT16 advance;
    UINT8 width;
    UINT8 height;
    const UINT8* bitmap; /* bands of 8 rows, a byte per column; NULL for the blank */
} HMI_FONT_CHAR_PROP;

typedef struct
{
    UINT16 code;
    UINT8 flags; /* encoding | search mode */
    const HMI_FONT_CHAR_PROP* prop;
} HMI_FONT_RANGE_STR;

typedef struct
{
    UINT16 rangeCount;
    UINT16 height;
    const HMI_FONT_RANGE_STR* ranges;
} HMI_FONT_STR;

/* Element identifiers, texts and child lists (shared by the generated files). */
typedef UINT16 HMI_ELEMENT_ID;
typedef UINT16 HMI_CHAR_STR; /* one UTF-16 unit */
typedef struct
{
    HMI_ELEMENT_ID id;
} HMI_OBJECT_PROP_STR;
/* An element's number of children and their list. */
typedef struct
{
    UINT16 count;
    const HMI_OBJECT_PROP_STR* children;
} HMI_OBJECT_TABLE_STR;

/* Application data (hmi_application_data.dac): pictures, fills, texts, containers, pages, layers. */
typedef struct
{
    UINT16 x;
    UINT16 y;
} HMI_COORDINATE_STR;
typedef struct
{
    UINT16 width;
    UINT16 height;
    const UINT8* bits;
} HMI_BITMAP_STR;
typedef struct
{
    UINT16 width;
    UINT16 height;
    UINT8 colour;
} HMI_FILL_PAGE_STR;

#define HMI_TEXT_PROP_ALIGN_LEFT 0x00
#define HMI_TEXT_PROP_ALIGN_CENTRE 0x01
#define HMI_TEXT_PROP_ALIGN_RIGHT 0x02
#define HMI_TEXT_PROP_SCROLABLE 0x04
#define HMI_TEXT_PROP_DRAW_NORMAL 0x00
#define HMI_TEXT_PROP_DRAW_TRANSP 0x08
#define HMI_TEXT_PROP_DRAW_REVERSE 0x10
typedef struct
{
    UINT8 flags;
    UINT16 width;
    UINT8 font;
    UINT16 length;
    HMI_CHAR_STR* text;
} HMI_TEXT_PROP_STR;
typedef struct
{
    HMI_COORDINATE_STR xy;
    UINT8 colour;
} HMI_TEXT_XY_STR;

/* The element a dynamic container shows; HMI_NB_ELEMENTS for none. */
typedef HMI_ELEMENT_ID HMI_DYN_CONTAINER_DATA_STR;
typedef struct
{
    HMI_OBJECT_TABLE_STR children;
} HMI_CONTAINER_STR;
typedef struct
{
    INT16 priority;
    UINT8 layer;
    HMI_OBJECT_TABLE_STR children;
} HMI_PAGE_TABLE_STR;
typedef HMI_ELEMENT_ID HMI_PAGE_ID_STR;
typedef struct
{
    UINT16 width;
    UINT16 height;
    UINT16 priorities;
    HMI_PAGE_ID_STR* active_pages;
} HMI_LAYER_TABLE_STR;

/* ---- hmi_action_data.dac ---- */
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef float float_32;

/* A stand event's element. */
typedef struct
{
    HMI_ELEMENT_ID element;
} HMI_STAND_EVENT_PROP_STR;
/* A group's properties (per kind) and its relative table. */
typedef struct
{
    const void* prop;
    const HMI_OBJECT_TABLE_STR* relative;
} HMI_EVENT_ACTION_RES_STR;

typedef struct
{
    float_32 start;
    float_32 duration;
} HMI_DURATION_STATIC_PROP_STR;
typedef struct
{
    const float_32* start;
    float_32* elapse;
} HMI_REPEAT_ONETIME_PROP_STR;
typedef struct
{
    const HMI_DURATION_STATIC_PROP_STR* times;
    float_32* elapse;
} HMI_DURATION_PROP_STR;
typedef struct
{
    const HMI_EVENT_ACTION_RES_STR* repeat;
    const HMI_EVENT_ACTION_RES_STR* one_time;
    const HMI_EVENT_ACTION_RES_STR* duration;
} HMI_TIMER_ACTION_STR;

typedef struct
{
    int32_t a;
    int32_t b;
    HMI_ELEMENT_ID id_a;
    HMI_ELEMENT_ID id_b;
} HMI_SET_PAIR_STR;
typedef HMI_SET_PAIR_STR HMI_SET_POS_STR;
typedef HMI_SET_PAIR_STR HMI_SET_DELTA_POS_STR;
typedef HMI_SET_PAIR_STR HMI_SET_W_H_STR;
typedef HMI_SET_PAIR_STR HMI_SET_DELTA_W_H_STR;
typedef struct
{
    HMI_ELEMENT_ID child;
    HMI_ELEMENT_ID container;
} HMI_SET_DYN_CONTAINER_STR;
typedef struct
{
    uint8_t on;
    HMI_ELEMENT_ID page;
} HMI_SET_PAGE_ON_OFF_STR;
typedef struct
{
    const HMI_CHAR_STR* text;
    HMI_ELEMENT_ID id;
} HMI_SET_EDIT_TEXT_STR;
typedef struct
{
    int32_t step;
    HMI_ELEMENT_ID id;
} HMI_SET_TEXT_SCROLL_STEP_STR;
typedef struct
{
    uint32_t colour;
    HMI_ELEMENT_ID id;
} HMI_SET_COLOR_STR;
typedef struct
{
    HMI_ELEMENT_ID event;
} HMI_SET_SEND_EVENT_STR;
typedef struct
{
    void (*function)(void);
} HMI_SET_CALL_FUNC_STR;
typedef struct
{
    const HMI_SET_POS_STR* pos;
    const HMI_SET_DELTA_POS_STR* delta_pos;
    const HMI_SET_W_H_STR* w_h;
    const HMI_SET_DELTA_W_H_STR* delta_w_h;
    const HMI_SET_DYN_CONTAINER_STR* dyn_container;
    const HMI_SET_PAGE_ON_OFF_STR* page_on_off;
    const HMI_SET_EDIT_TEXT_STR* edit_text;
    const HMI_SET_TEXT_SCROLL_STEP_STR* text_scroll_step;
    const HMI_SET_COLOR_STR* for_color;
    const void* bck_color;
    const void* btn_status;
    const HMI_SET_SEND_EVENT_STR* send_event;
    const HMI_SET_CALL_FUNC_STR* call_func;
} HMI_SET_ACTION_PROP_STR;

typedef struct
{
    const HMI_TIMER_ACTION_STR* timer;
    const HMI_EVENT_ACTION_RES_STR* set;
} HMI_ACTION_STR;
typedef struct
{
    const HMI_EVENT_ACTION_RES_STR* stand;
    const HMI_EVENT_ACTION_RES_STR* custom;
} HMI_EVENT_STR;
typedef struct
{
    const HMI_EVENT_STR* events;
    const HMI_EVENT_ACTION_RES_STR* action_groups;
    const HMI_ACTION_STR* actions;
} HMI_EVENT_ACTION_STR;

#endif
