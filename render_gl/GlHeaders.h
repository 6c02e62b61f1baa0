#pragma once

// The one place OpenGL is declared. Core-profile prototypes are linked against the vendor-neutral libOpenGL,
// which dispatches each call to whichever context is current, EGL (offscreen) or GLX (a window), so no
// function loader is needed. Internal to render_gl: nothing outside this folder includes it.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
