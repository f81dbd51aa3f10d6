#ifndef HMI_ENGINE_H
#define HMI_ENGINE_H
/* Stand-in for the device engine's header: the types and macros that the generated files use,
   so that the tests can compile those files. Each file's generator adds what its file needs. */

#include <stdint.h>

/* Where the device keeps constant tables and variables; nothing special on the host. */
#define DISPLAY_SEGMENT_ROM
#define DISPLAY_SEGMENT_RAM

#endif
