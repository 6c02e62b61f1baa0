// stb_image decodes the screenshots the tests write: a decoder that is not ours checks the PNG files.
// Third-party code, compiled without our warnings (tests/CMakeLists.txt).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
