// The one translation unit that compiles stb_truetype's implementation. It is third-party C-style code, so
// CMakeLists.txt turns warnings off for this file alone.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
