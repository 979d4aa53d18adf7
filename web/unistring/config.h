/* The configuration libunistring's sources expect, for the part of it the page's kxlist is
   built with (web/CMakeLists.txt): Emscripten's clang and libc need only this. */
#define _GL_ATTRIBUTE_FALLTHROUGH __attribute__ ((__fallthrough__))
#define _GL_ATTRIBUTE_PACKED __attribute__ ((__packed__))
