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
    UINT8 left;          /* pen to the glyph box */
    UINT8 right;         /* glyph box to the next pen position */
    UINT8 top;           /* cell top to the glyph box */
    INT16 advance;
    UINT8 width;
    UINT8 height;
    const UINT8 *bitmap; /* bands of 8 rows, a byte per column; NULL for the blank */
} HMI_FONT_CHAR_PROP;

typedef struct
{
    UINT16 code;
    UINT8 flags; /* encoding | search mode */
    const HMI_FONT_CHAR_PROP *prop;
} HMI_FONT_RANGE_STR;

typedef struct
{
    UINT16 rangeCount;
    UINT16 height;
    const HMI_FONT_RANGE_STR *ranges;
} HMI_FONT_STR;

#endif
