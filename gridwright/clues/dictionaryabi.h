#pragma once

// The calls between Gridwright and the outside dictionary library, for the
// program and for whoever writes the library. The library is a shared
// library with C linkage named "libLXDR32.so", found on the dynamic
// loader's search path. A shared library here has no numbered entries, so
// each numbered entry is exported under the name "Entry" and its number.
// Where the program hands over a window, it hands an LxdrWindow: the
// library sends a window message back through it.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Carries the text the user chose in the look-up box to the clue editor:
// wParam is unused, lParam points to a length-prefixed string (a length
// byte, then that many characters).
#define WM_DICTIONARYTEXT 1606

typedef struct LxdrWindow LxdrWindow;
struct LxdrWindow
{
    uint32_t size; /* sizeof(LxdrWindow) */
    void *context;
    void (*sendMessage)(LxdrWindow *window, uint32_t message, uintptr_t wParam, intptr_t lParam);
};

// "Entry3": once, at binding; the result is passed to every later call.
typedef int32_t (*LxdrOpen)(LxdrWindow *application);
// "ShowBoxWindow": the look-up box, for word (zero-terminated) or none.
typedef void (*LxdrShowBoxWindow)(const char *word, int32_t instance);
// "Entry5": a word format for word (length-prefixed, at most 255
// characters) into format, a length-prefixed buffer of 255 characters that
// is empty on entry and left empty when there is no suggestion.
typedef void (*LxdrWordFormat)(const unsigned char *word, unsigned char *format, int32_t instance);
// "Entry6": the clue editor's window, right after "ShowBoxWindow" from it.
typedef void (*LxdrEditorWindow)(LxdrWindow *editor, int32_t instance);
// "Entry9" before the clue editor is shown and when it is hidden,
// "Entry7" when it is hidden (after "Entry9"), "Entry11" at shut-down.
typedef void (*LxdrNotify)(int32_t instance);

#ifdef __cplusplus
}
#endif
