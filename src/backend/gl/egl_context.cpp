/*
 * Sets up an OpenGL ES 3 context that can be current without a surface. Create runs a fixed chain
 * of display, initialisation, API binding, configuration, context and make-current; a step relies
 * on those before it, and a failure ends the chain with null and a message. The finished object
 * holds the two EGL handles, which MakeCurrent and the destructor use again.
 */
#include "backend/gl/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace gloam::gl {
namespace {

// Reads the EGL error code when the caller wants a message, since eglGetError also clears it.
// Create pairs the call with `, nullptr`, so the false result is discarded.
bool Fail(std::string* error, const char* what) {
    if (error)
        *error = std::string(what) + " (EGL error 0x" + [] {
            char b[16];
            std::snprintf(b, sizeof b, "%x", unsigned(eglGetError()));
            return std::string(b);
        }() + ")";
    return false;
}

EGLDisplay OpenDisplay() {
    // The surfaceless platform needs no display server and no environment.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (ext && std::strstr(ext, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // A missing entry point and a refused display both fall through to the default display
        // below.
        if (getPlatformDisplay)
            if (EGLDisplay d =
                    getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr))
                return d;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::Create(std::string* error) {
    EGLDisplay dpy = OpenDisplay();
    if (dpy == EGL_NO_DISPLAY) return Fail(error, "no EGL display"), nullptr;
    if (!eglInitialize(dpy, nullptr, nullptr)) return Fail(error, "eglInitialize failed"), nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail(error, "no OpenGL ES API"), nullptr;
    // A surface type of 0 asks for no surface kind at all; left out, EGL's default would demand
    // window support.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // EGL reports success with a count of 0 when nothing matches, so both results are tested.
    if (!eglChooseConfig(dpy, configAttrs, &config, 1, &count) || count == 0) {
        // Some drivers list no surface-less configs; any ES 3 config will do.
        const EGLint anyAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, anyAttrs, &config, 1, &count) || count == 0)
            return Fail(error, "no OpenGL ES 3 configuration"), nullptr;
    }
    const EGLint ctxAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                               EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) return Fail(error, "cannot create an OpenGL ES 3 context"), nullptr;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        // No object owns the context yet, so it has to be destroyed by hand here.
        eglDestroyContext(dpy, ctx);
        return Fail(error, "cannot make the context current without a surface"), nullptr;
    }
    std::unique_ptr<HeadlessContext> c(new HeadlessContext());
    c->display_ = dpy;
    c->context_ = ctx;
    return c;
}

HeadlessContext::~HeadlessContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    // Released first, because EGL puts off destroying a context while it is current.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    // The display stays initialised: other contexts of this process may share it.
}

void HeadlessContext::MakeCurrent() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
}

}  // namespace gloam::gl
