/*
 * Gets an OpenGL context through EGL without a window. Create tries the surfaceless platform and
 * then the default display, each through TryDisplay, which fills an EglHandles step by step.
 * Release empties a half-filled one after a failed attempt and a complete one at destruction.
 * Success leaves the context current on the calling thread, which the constructor needs to read
 * the renderer's name, and destruction should happen on that thread too, since Release can unbind
 * only there.
 */
#include "render_gl/OffscreenGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "render_gl/GlHeaders.h"

namespace tidepool::render_gl {

// Plain handles with no destructor: whoever holds them must call Release. A set display means
// there is a context to destroy.
struct EglHandles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

namespace {

// Matches whole names in a space-separated list: EGL_KHR_image is not found inside
// EGL_KHR_image_base, because an underscore follows it, and the search goes on from there. A null
// list, as a failed query gives, holds nothing. The name must not be empty, or the search would
// not advance.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + length, name))
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

// eglGetError reports on the latest EGL call and resets the code, so call this straight after the
// failure, before any other EGL call.
std::string EglErrorText(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

// Tries one display: initialise it, make a 3.3 core context current (surfaceless when the display allows it,
// otherwise on a 16 x 16 pbuffer: the renderer draws into its own framebuffer objects either way).
bool TryDisplay(EGLDisplay display, EglHandles& egl, std::string& error) {
    if (display == EGL_NO_DISPLAY) {
        error = "no EGL display";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        error = EglErrorText("eglInitialize");
        return false;
    }
    // EGL creates OpenGL ES contexts unless told otherwise, so this must precede eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglErrorText("eglBindAPI(OpenGL)");
        return false;
    }
    const bool surfaceless =
        HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    // The surface type is given even when it is 0, which accepts any configuration; left out, EGL
    // would ask for window support.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        error = "no EGL configuration renders desktop OpenGL";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    egl.context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (egl.context == EGL_NO_CONTEXT) {
        error = EglErrorText("creating an OpenGL 3.3 core context");
        return false;
    }
    // Set as soon as a context exists, so that Release can destroy it if a later step fails. The
    // earlier failures leave nothing to destroy.
    egl.display = display;
    if (!surfaceless) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        egl.surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        if (egl.surface == EGL_NO_SURFACE) {
            error = EglErrorText("eglCreatePbufferSurface");
            return false;
        }
    }
    // In the surfaceless case the surface is still EGL_NO_SURFACE, which the extension allows
    // alongside a real context.
    if (!eglMakeCurrent(display, egl.surface, egl.surface, egl.context)) {
        error = EglErrorText("eglMakeCurrent");
        return false;
    }
    return true;
}

// Unbinds first, because EGL puts off destroying a context while it is current. The final reset
// makes a second call do nothing.
void Release(EglHandles& egl) {
    if (egl.display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl.surface != EGL_NO_SURFACE) eglDestroySurface(egl.display, egl.surface);
    if (egl.context != EGL_NO_CONTEXT) eglDestroyContext(egl.display, egl.context);
    // The display stays initialised: EGL displays are per process, and Mesa leaks a little on every
    // terminate-and-reinitialise, which tests that open many contexts would pile up.
    egl = {};
}

}  // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(std::string& error) {
    // Asking without a display gives the client extensions, which tell whether the platform can be
    // used before any display is opened; the result may be null.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    std::string reasons;
    auto egl = std::make_unique<EglHandles>();
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Both checks are needed: eglGetProcAddress may return a pointer even for a function that is
    // not supported.
    if (getPlatformDisplay && HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        std::string why;
        if (TryDisplay(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), *egl,
                       why))
            return std::unique_ptr<OffscreenGl>(new OffscreenGl(std::move(egl)));
        // The first attempt may have got as far as a context, and the next one would overwrite its
        // handle.
        Release(*egl);
        reasons += "surfaceless platform: " + why + "; ";
    }
    std::string why;
    if (TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), *egl, why))
        return std::unique_ptr<OffscreenGl>(new OffscreenGl(std::move(egl)));
    Release(*egl);
    reasons += "default display: " + why;
    error = "no offscreen OpenGL 3.3 context (" + reasons +
            "). Install Mesa's EGL and DRI drivers (libegl1, libegl-mesa0, libgl1-mesa-dri) or run headless.";
    return nullptr;
}

// Runs only after TryDisplay succeeded, so a context is current for glGetString.
OffscreenGl::OffscreenGl(std::unique_ptr<EglHandles> egl) : _egl(std::move(egl)) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _rendererName = name ? name : "unknown";
}

OffscreenGl::~OffscreenGl() {
    Release(*_egl);
}

}  // namespace tidepool::render_gl
