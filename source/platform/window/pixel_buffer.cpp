/*
 * Makes off-screen OpenGL contexts, each with its own EGL pbuffer surface, on one display shared
 * by the process. Buffers with the same nonzero share id share GL objects through any live context
 * of their group. Making a buffer current or releasing it reports the group to the display-list
 * code, and destroying the last buffer of a group closes the group.
 */
#include <qvs/platform/window/gl_window.h>

#include <qvs/platform/window/displist.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

/// The display of the surfaceless platform, opened on first use. It is kept for the life of the
/// process: terminating it would unload the GL implementation under any context still held.
EGLDisplay display() {
    // Runs once; a failure is remembered too, and every later buffer then fails without another
    // attempt.
    static const EGLDisplay opened = [] {
        EGLDisplay shown = EGL_NO_DISPLAY;
        const auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_platform_display)
            shown =
                get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Falls back to the default display when the extension function is missing or gives no
        // display.
        if (shown == EGL_NO_DISPLAY)
            shown = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0;
        EGLint minor = 0;
        if (shown != EGL_NO_DISPLAY && !eglInitialize(shown, &major, &minor))
            shown = EGL_NO_DISPLAY;
        return shown;
    }();
    return opened;
}

/// The live contexts of each share id; a new context shares with any one of its group.
std::map<int, std::vector<EGLContext>>& share_groups() {
    static std::map<int, std::vector<EGLContext>> groups;
    return groups;
}

} // namespace

// After construction either both handles are set or neither is, so ok() needs to look at the
// context only.
struct jxPixelBuffer::Egl {
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

jxPixelBuffer::jxPixelBuffer(int width, int height, int share_id)
    : the_width(width), the_height(height), the_share_id(share_id),
      the_egl(std::make_unique<Egl>()) {
    const EGLDisplay shown = display();
    // Binding the API makes eglCreateContext create a desktop OpenGL context and not an OpenGL ES
    // one.
    if (shown == EGL_NO_DISPLAY || width < 1 || height < 1 || !eglBindAPI(EGL_OPENGL_API))
        return;
    // The colour, depth and stencil sizes are minimums, so the chosen configuration may have more
    // bits.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_PBUFFER_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_ALPHA_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(shown, wanted, &config, 1, &found) || found < 1)
        return;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    the_egl->surface = eglCreatePbufferSurface(shown, config, size);
    if (the_egl->surface == EGL_NO_SURFACE)
        return;
    std::vector<EGLContext>* group = share_id ? &share_groups()[share_id] : nullptr;
    // The first buffer of a group shares with nothing; later ones share with the oldest live
    // context.
    const EGLContext share_with = group && !group->empty() ? group->front() : EGL_NO_CONTEXT;
    the_egl->context = eglCreateContext(shown, config, share_with, nullptr);
    if (the_egl->context == EGL_NO_CONTEXT) {
        // The destructor returns early without a context, so the surface has to be destroyed here.
        eglDestroySurface(shown, the_egl->surface);
        the_egl->surface = EGL_NO_SURFACE;
        return;
    }
    // Only a context that was really created joins the group, as later buffers will share with it.
    if (group)
        group->push_back(the_egl->context);
}

jxPixelBuffer::~jxPixelBuffer() {
    if (!ok())
        return;
    const EGLDisplay shown = display();
    // EGL puts off destroying a context while it is current, so it is released first.
    if (eglGetCurrentContext() == the_egl->context)
        eglMakeCurrent(shown, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (the_share_id) {
        std::vector<EGLContext>& group = share_groups()[the_share_id];
        std::erase(group, the_egl->context);
        // While another context of the group lives, so do the shared objects; only the last one to
        // go closes the group.
        if (group.empty()) {
            share_groups().erase(the_share_id);
            jx_gl_share_group_closed(the_share_id);
        }
    }
    eglDestroyContext(shown, the_egl->context);
    eglDestroySurface(shown, the_egl->surface);
}

int jxPixelBuffer::ok() const {
    return the_egl->context != EGL_NO_CONTEXT;
}

int jxPixelBuffer::make_current() {
    if (!ok())
        return 0;
    if (eglMakeCurrent(display(), the_egl->surface, the_egl->surface, the_egl->context) != EGL_TRUE)
        return 0;
    // Comes after eglMakeCurrent, because the display lists waiting for this group are deleted
    // here, in its context.
    jx_gl_share_group_current(the_share_id);
    return 1;
}

void jxPixelBuffer::done_current() {
    // Leaves another buffer's context alone when that one has become current since.
    if (ok() && eglGetCurrentContext() == the_egl->context) {
        eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        jx_gl_share_group_current(0);
    }
}
