#ifndef HMI_ENGINE_H
#define HMI_ENGINE_H
/* Stand-in for the device engine's header: the types and macros that the generated files use,
   so that the tests can compile those files. Each file's generator adds what its file needs. */

#include <stdint.h>

/* Where the device keeps constant tables and variables; nothing special on the host. */
#define DISPLAY_SEGMENT_ROM
#define DISPLAY_SEGMENT_RAM

/* ---- shared by the generated files ---- */
#include <stddef.h>

typedef uint8_t UINT8;
typedef uint16_t HMI_ELEMENT_ID;
/* A character of a text: one UTF-16 unit. */
typedef uint16_t HMI_CHAR_STR;
/* A child list entry. */
typedef struct { HMI_ELEMENT_ID id; } HMI_OBJECT_PROP_STR;
/* An element's number of children and their list. */
typedef struct { uint16_t count; const HMI_OBJECT_PROP_STR *children; } HMI_OBJECT_TABLE_STR;

/* ---- hmi_application_data.dac ---- */
typedef struct { uint16_t x; uint16_t y; } HMI_COORDINATE_STR;
typedef struct { uint16_t width; uint16_t height; const UINT8 *bits; } HMI_BITMAP_STR;
typedef struct { uint16_t width; uint16_t height; UINT8 colour; } HMI_FILL_PAGE_STR;

#define HMI_TEXT_PROP_ALIGN_LEFT 0x00
#define HMI_TEXT_PROP_ALIGN_CENTRE 0x01
#define HMI_TEXT_PROP_ALIGN_RIGHT 0x02
#define HMI_TEXT_PROP_SCROLABLE 0x04
#define HMI_TEXT_PROP_DRAW_NORMAL 0x00
#define HMI_TEXT_PROP_DRAW_TRANSP 0x08
#define HMI_TEXT_PROP_DRAW_REVERSE 0x10
typedef struct {
    UINT8 flags;
    uint16_t width;
    UINT8 font;
    uint16_t length;
    HMI_CHAR_STR *text;
} HMI_TEXT_PROP_STR;
typedef struct { HMI_COORDINATE_STR xy; UINT8 colour; } HMI_TEXT_XY_STR;

/* The element a dynamic container shows; HMI_NB_ELEMENTS for none. */
typedef HMI_ELEMENT_ID HMI_DYN_CONTAINER_DATA_STR;
typedef struct { HMI_OBJECT_TABLE_STR children; } HMI_CONTAINER_STR;
typedef struct { int16_t priority; UINT8 layer; HMI_OBJECT_TABLE_STR children; } HMI_PAGE_TABLE_STR;
typedef HMI_ELEMENT_ID HMI_PAGE_ID_STR;
typedef struct {
    uint16_t width;
    uint16_t height;
    uint16_t priorities;
    HMI_PAGE_ID_STR *active_pages;
} HMI_LAYER_TABLE_STR;

#endif
