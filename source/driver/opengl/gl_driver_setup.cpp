/*
 * Brings a GL driver up on its window, answers what that driver can do, and takes it down again.
 * The constructor uses two begin and end brackets: the first loads the entry points and reads the
 * version, the second sets GL state and probes the extensions. The results stay in members, which
 * the capability queries read without asking GL. Version, extensions and texture caches keep that
 * order, as each step reads what an earlier one stored. The destructor opens a bracket only when
 * none is open and the window still has a context.
 */
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_texture_caches.h>

#include "driver/opengl/gl_buffers.h"

#include <qvs/base/error.h>
#include <qvs/driver/capability.h>
#include <qvs/driver/opengl/program_contexts.h>
#include <qvs/driver/window.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/platform/window/gl_window.h>
#include <qvs/render/camera.h>
#include <qvs/render/renderer.h>

#include <qvs/platform/window/vbo.h>

#include "driver/opengl/gl_version.h"

#include <GL/glew.h>

#include <GL/glu.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace {

/// The stipple pattern of each line style and its repeat for one sixteenth of the style's length.
struct Stipple {
    unsigned short pattern;
    double factor;
};
constexpr Stipple stipples[6] = {
    {0xFFFF, 1.0}, {0x1111, 0.4}, {0x3939, 0.5}, {0x9999, 1.0}, {0xF9F9, 1.0}, {0xBFFD, 1.0},
};

/// The window-system window behind a widget window, or null.
jxWindow* jx_window_of(qvWindow* window) {
    auto* widget = dynamic_cast<qvWidgetWindow*>(window);
    return widget ? widget->jx_window() : nullptr;
}

/// GLEW's entry points are the process's own, so they are looked up once, with the first context.
/// Without a GLX display its initialisation reports that after loading every GL entry point.
void load_gl_entry_points() {
    static bool loaded = false;
    // glGetString gives null while no context is current; nothing is marked as loaded then, so a
    // later driver tries again.
    if (loaded || !glGetString(GL_VERSION))
        return;
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    loaded = status == GLEW_OK || status == GLEW_ERROR_NO_GLX_DISPLAY;
    // glewInit can leave an error behind, which a later glGetError would blame on another call.
    // Draining takes a loop, since GL may hold more than one error flag.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace

// The text must begin with a digit, so an "OpenGL ES" prefix is refused, and major and minor are
// written only on success. "4.6.0 Core" yields 4 and 6, the rest being ignored; "4" and "0.9"
// fail.
bool parse_gl_version(const char* text, int& major, int& minor) {
    if (!text || text[0] < '0' || text[0] > '9')
        return false;
    int first = 0;
    int second = 0;
    char separator = 0;
    if (std::sscanf(text, "%d%c%d", &first, &separator, &second) != 3 || separator != '.' ||
        first < 1 || second < 0)
        return false;
    major = first;
    minor = second;
    return true;
}

// Rescaling of normals entered core GL with 1.2, so 1.2 and 2.0 pass without the extension, while
// 1.1 needs it in the string.
bool has_rescale_normal(std::string_view extensions, int major, int minor) {
    return extensions.find("GL_EXT_rescale_normal") != std::string_view::npos || major > 1 ||
           (major == 1 && minor >= 2);
}

qvGLDriver::qvGLDriver(qvWindow* window)
    : qvDriver(window, qvGL_DRIVER), the_widget_window(window),
      the_qt_window(dynamic_cast<jxWindowQt*>(jx_window_of(window))),
      the_wx_window(dynamic_cast<jxWindowWX*>(jx_window_of(window))), the_depth_func(GL_LEQUAL) {
    double line_style_length_mm = 10.0;
    take_window_settings(line_style_length_mm);
    set_up_bitmap_fonts();
    two_pick_passes = 0;

    begin();
    load_gl_entry_points();
    find_vendor();
    find_major_and_minor_gl_versions();
    // Shader programs are core from GL 2.0. Below that the driver is not entered with the manager;
    // an id of -1 is what the install methods and the destructor take for none.
    if (the_gl_major_version >= 2)
        the_slp_ctx_id = qvSLPCtxMan::singleton().add_driver(*this, *window);
    end();

    begin();
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    if (glIsEnabled(GL_DEPTH_TEST))
        glDisable(GL_DEPTH_TEST);
    GLint depth_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    the_has_hardware_zbuffer = depth_bits > 0;
    glMatrixMode(GL_MODELVIEW);
    glDepthFunc(the_depth_func);

    if (const jxWindow* jx = jx_window_of(window)) {
        const double pixel_size = jx->pixel_size_in_mm();
        // A size of 0 or less would give a useless density, so the earlier value stays. A pixel of
        // 0.25 mm gives 4 per mm. This has to precede build_stipple_lists, which divides by the
        // density.
        if (pixel_size > 0)
            the_pixels_per_mm = 1.0 / pixel_size;
        the_nplanes = jx->display_buffer_depth();
    }
    build_stipple_lists(line_style_length_mm);

    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    the_gl_max_lights = lights;
    the_gl_nurbs_renderer = gluNewNurbsRenderer();
    the_zbuffer_bit_planes = depth_bits;
    can_read_write_zbuffer = 1;
    the_has_bitmap_rendering_flag = 1;
    gl_has_depth_cueing_flag = 1;
    gl_has_line_antialiasing = 1;
    // Needs the version numbers found in the first bracket, and must precede
    // set_up_texture_caches, which looks at the_has_multitexture.
    probe_extensions();
    set_up_texture_caches();
    // Logical operations on RGBA colours are core from GL 1.1, so version 1.0 goes without the
    // flag.
    the_has_xor_mode_flag =
        the_gl_major_version > 1 || (the_gl_major_version == 1 && the_gl_minor_version >= 1);
    if (const jxWindow* jx = jx_window_of(window))
        double_buffered = jx->actual_buffer_mode() == 1;

    // A single-buffered window has one buffer, which GL may call the back one: it stays selected.
    if (double_buffered) {
        glDrawBuffer(GL_FRONT);
        glReadBuffer(GL_FRONT);
    }
    glClearDepth(the_zclear_depth);
    glClear(GL_DEPTH_BUFFER_BIT);
    glLineWidth(1.0f);
    end();

    the_tri_prim_count = 0;
    constructed();
}

// The wx window is preferred, with the Qt window as the fallback for colours and line width. The
// line style length is read from a wx window alone; otherwise the caller's value is left as it
// was.
void qvGLDriver::take_window_settings(double& line_style_length_mm) {
    jxCanvasWindow* canvas = the_wx_window;
    if (!canvas)
        canvas = the_qt_window;
    if (canvas && canvas->winargs()) {
        const jxWinArgs& args = *canvas->winargs();
        the_mono_output = args.black_foreground();
        the_white_background = args.white_background();
        the_line_width_scaling = args.line_width_scaling();
    }
    // Zero stands for no sharing: displist_enabled answers 0 for it, whatever the renderer says.
    the_displist_share_id = the_wx_window ? the_wx_window->glc_share_id() : 0;
    the_vbo_group =
        qvOGLBuffers::join(this, jx_window_of(the_widget_window), the_displist_share_id);
    if (the_wx_window && the_wx_window->winargs())
        line_style_length_mm = the_wx_window->winargs()->line_style_length_mm();
}

void qvGLDriver::find_vendor() {
    glGetString(GL_VENDOR);
    the_gl_vendor = qvGL_NT_VENDOR;
}

// A null string leaves the version members as they are and raises nothing; the error is for text
// that is there but does not parse.
void qvGLDriver::find_major_and_minor_gl_versions() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (text && !parse_gl_version(text, the_gl_major_version, the_gl_minor_version))
        qvSerr(qvERR_GL_VERSION_NOT_DECODED);
}

void qvGLDriver::probe_extensions() {
    // Errors are drained on both sides of the query: a core profile refuses GL_EXTENSIONS here
    // with an error and a null string, which then counts as an empty list. The version tests below
    // still find what is core.
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string_view extensions = text ? text : "";
    while (glGetError() != GL_NO_ERROR) {
    }
    const auto has = [&](std::string_view name) {
        return extensions.find(name) != std::string_view::npos;
    };
    const int major = the_gl_major_version;
    const int minor = the_gl_minor_version;

    the_has_border_clamp = has("GL_ARB_texture_border_clamp");
    if (has("GL_ARB_multitexture")) {
        // The name in the list is not enough: the entry points may be null, and
        // set_up_texture_caches hands glActiveTextureARB on as a pointer to call.
        the_has_multitexture =
            glActiveTextureARB && glMultiTexCoord1fARB && glMultiTexCoord2fARB ? 1 : 0;
        if (the_has_multitexture) {
            GLint units = 0;
            glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
            the_max_texture_units = units;
        }
    }
    const jxWindow* jx = jx_window_of(the_widget_window);
    the_has_swap_control = jx && jx->has_swap_control();
    the_has_separate_specular = has("GL_EXT_separate_specular_color");
    the_has_texture_env_combine = has("GL_EXT_texture_env_combine");
    the_has_fbo = has("GL_ARB_framebuffer_object") || has("GL_EXT_framebuffer_object");
    the_has_texture_float = has("GL_ARB_texture_float") || has("GL_ATI_texture_float");
    the_has_texture_array = has("GL_EXT_texture_array") || major >= 3;
    the_has_rescale_normal = has_rescale_normal(extensions, major, minor);
}

// Turns the style length into a repeat count for each pattern bit. At 10 mm and 0.25 mm pixels the
// style is 40 pixels long, so k is 40 / 16 = 2.5; style 1 then asks for 0.4 * 2.5 = 1 and style 3
// for 2.5, before ut_saturate makes the count. The density must not be 0.
void qvGLDriver::build_stipple_lists(double line_style_length_mm) {
    const double pixel_size_mm = 1.0 / the_pixels_per_mm;
    const double k = line_style_length_mm / (pixel_size_mm * 16.0);
    // Six names in a row, so the destructor can delete them all from the first one.
    const GLuint base = glGenLists(6);
    for (GLuint i = 0; i < 6; ++i) {
        line_style_display_list[i] = base + i;
        glNewList(base + i, GL_COMPILE);
        if (i == 0) {
            glDisable(GL_LINE_STIPPLE);
        } else {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(ut_saturate(stipples[i].factor * k), stipples[i].pattern);
        }
        glEndList();
    }
}

qvGLDriver::~qvGLDriver() {
    if (the_gl_nurbs_renderer)
        gluDeleteNurbsRenderer(the_gl_nurbs_renderer);
    const jxWindow* jx = jx_window_of(the_widget_window);
    // The group's last driver deletes what the group keeps, from its own context: the window and
    // its context may well outlive every driver on it.
    const bool buffers_go = qvOGLBuffers::leaving_deletes(the_vbo_group);
    const bool textures_go = the_tex_object_cache && the_tex_object_cache->num_objects() > 0;
    bool left = false;
    // The texture names go too, in a context that may outlive the driver.
    if ((!the_fbos.empty() || buffers_go || textures_go) && jx && jx->has_context()) {
        // begin is called only if no bracket is open, and end only if begin was called here, so a
        // bracket that was open on entry stays open.
        const bool begin_here = !has_begun;
        if (begin_here)
            begin();
        fbo_remove_all();
        {
            const ScopedVBOGroup group(the_vbo_group);
            qvOGLBuffers::leave(this);
            left = true;
            if (the_tex_object_cache)
                the_tex_object_cache->clear(0);
        }
        if (begin_here)
            end();
    }
    // The group is left exactly once: in the bracket above if that ran, otherwise here without a
    // context, so that it does not go on counting a driver that is gone.
    if (!left)
        qvOGLBuffers::leave(this);
    // The last driver of a share group takes the group's programs with it, from its own context.
    if (the_slp_ctx_id != -1) {
        const bool begin_here = !has_begun && jx && jx->has_context();
        if (begin_here)
            begin();
        qvSLPCtxMan::singleton().remove_driver(*this, the_slp_ctx_id);
        if (begin_here)
            end();
    }
    // GL never hands out 0 as a list name, so 0 here means that there are no lists to delete.
    if (line_style_display_list[0] && jx && jx->has_context()) {
        const bool begin_here = !has_begun;
        if (begin_here)
            begin();
        glDeleteLists(line_style_display_list[0], 6);
        if (begin_here)
            end();
    }
    if (pick_camera)
        pick_camera->unreference();
    // The context may be gone: the object cache forgets its names rather than deleting them.
    the_tex_object_cache.reset();
    if (the_tex_image_cache)
        the_tex_image_cache->clear();
}

void qvGLDriver::set_up_texture_caches() {
    if (the_has_multitexture)
        the_active_texture_fn = glActiveTextureARB;
    // The reference binds to one of two cache pointers, so a cache made below is stored in the one
    // chosen and is found there next time. Which one depends on the version, as does the
    // constructor's flag: from GL 2.0 texture sides need not be powers of two.
    qvOGLTexImageCache*& images =
        the_gl_major_version >= 2 ? the_npot_tex_image_cache : the_pot_tex_image_cache;
    if (!images)
        images = new qvOGLTexImageCache(5, the_gl_major_version >= 2 ? 1 : 0);
    the_tex_image_cache = images;
    the_tex_object_cache = std::make_unique<qvOGLTexObjectCache>(5, the_vbo_group);
}

// Gives up the texture names earlier than the destructor would. The destructor makes the same
// check again, and has no names left to delete if the cache was emptied here.
void qvGLDriver::pre_destroy() {
    // The names go while the context is still there.
    const jxWindow* jx = jx_window_of(the_widget_window);
    if (the_tex_object_cache && the_tex_object_cache->num_objects() > 0 && jx &&
        jx->has_context()) {
        const bool begin_here = !has_begun;
        if (begin_here)
            begin();
        {
            const ScopedVBOGroup group(the_vbo_group);
            the_tex_object_cache->clear(0);
        }
        if (begin_here)
            end();
    }
    the_has_texture_env_combine = -23;
}

// Opens a bracket of its own when none is open, as glGetString needs a current context. The text
// belongs to GL: the caller must not free it, and it is null if GL refuses the name.
const char* qvGLDriver::get_string(qvDriverString which) {
    GLenum name = 0;
    switch (which) {
    case qvGL_VENDOR:
        name = GL_VENDOR;
        break;
    case qvGL_RENDERER:
        name = GL_RENDERER;
        break;
    case qvGL_VERSION:
        name = GL_VERSION;
        break;
    case qvGL_EXTENSIONS:
        name = GL_EXTENSIONS;
        break;
    }
    const bool begin_here = !has_begun;
    if (begin_here)
        begin();
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    if (begin_here)
        end();
    return text;
}

int qvGLDriver::displist_enabled() const {
    return the_displist_share_id != 0 && the_renderer && the_renderer->ogl_displist_enabled();
}

// Any non-zero value of on asks for an interval of 1. Success means that the window answered
// exactly 1; without swap control nothing is tried and the result is 0.
int qvGLDriver::vertical_sync(int on) {
    jxWindow* jx = jx_window_of(the_widget_window);
    if (!the_has_swap_control || !jx)
        return 0;
    return jx->swap_interval(on != 0 ? 1 : 0) == 1;
}

qvVerticalSyncState qvGLDriver::vertical_sync() const {
    const jxWindow* jx = jx_window_of(the_widget_window);
    if (!the_has_swap_control || !jx)
        return qvVSYNC_UNAVAILABLE;
    return jx->swap_interval() > 0 ? qvVSYNC_ON : qvVSYNC_OFF;
}

// Not every answer is a flag: bit planes and texture units come back as counts. In this class
// value matters for the shading query alone; otherwise it is ignored or passed to the base class.
int qvGLDriver::operator()(qvDriverCapability capability, int value) const {
    switch (capability) {
    case qvCAN_PICK:
    case qvHAS_HARDWARE_NURB_CURVE:
    case qvHAS_HARDWARE_NURB_SURF:
    case qvHAS_HARDWARE_MARKERS:
    case qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING:
    case qvCAN_DITHER:
    case qvHAS_PIXEL_RECTS:
    case qvHAS_LINE_WIDTHS:
    case qvCAN_DO_TWO_PASS_TRANSPARENCY:
        return 1;
    case qvCAN_TURN_OFF_NEAR_FAR_CLIPPING:
    case qvHAS_HARDWARE_BEZ_CURVE:
    case qvHAS_HARDWARE_BEZ_SURF:
    case qvHAS_HARDWARE_CONIC_CURVE:
    case qvHAS_WGL_PBUFFER:
        return 0;
    case qvHAS_SHADING_METHOD:
        if (the_draw_quality.triangle_block_rendering() == qvUSE_HARDWARE_TRIANGLE_BLOCK)
            return value == qvFLAT_SHADING || value == qvGOURAUD_SHADING;
        return qvDriver::operator()(capability, value);
    case qvCAN_DOUBLE_BUFFER:
        return double_buffered;
    case qvHAS_HARDWARE_ZBUFFER:
        return the_has_hardware_zbuffer;
    case qvCAN_READ_WRITE_HARDWARE_ZBUFFER:
        return can_read_write_zbuffer;
    case qvNUMBER_ZBUFFER_BIT_PLANES:
        return the_zbuffer_bit_planes;
    case qvHAS_DEPTH_CUEING:
        return gl_want_depth_cueing_flag && gl_has_depth_cueing_flag;
    case qvCAN_ANTIALIAS_LINES:
        return gl_has_line_antialiasing;
    case qvHAS_ARB_MULTITEXTURE:
        return the_max_texture_units;
    case qvHAS_ARB_TEXTURE_BORDER_CLAMP:
        return the_has_border_clamp;
    case qvHAS_WGL_SWAP_INTERVAL_EXT:
        return the_has_swap_control;
    case qvHAS_FBO:
        return the_has_fbo;
    case qvHAS_ARB_TEXTURE_FLOAT:
        return the_has_texture_float;
    case qvHAS_EXT_TEXTURE_ARRAY:
        return the_has_texture_array;
    default:
        return qvDriver::operator()(capability, value);
    }
}

// Gathers pairs of value and name, then copies them into an array made with new[], which is the
// caller's to delete[]. The result is the number of entries; with none, *list is null and the
// result 0. Cases given to the base class leave *list to it.
int qvGLDriver::operator()(qvDriverCapability capability, gsCapability** list) const {
    using Entry = std::pair<int, const char*>;
    const auto either = [](int on, const char* yes, const char* no) {
        return on ? Entry{1, yes} : Entry{0, no};
    };
    std::vector<Entry> entries;
    switch (capability) {
    case qvCAN_PICK:
        entries = {{1, "qvCAN_PICK"}};
        break;
    case qvCAN_TURN_OFF_NEAR_FAR_CLIPPING:
        entries = {{0, "qvCANNOT_TURN_OFF_NEAR_FAR_CLIPPING"}};
        break;
    case qvHAS_SHADING_METHOD:
        if (the_draw_quality.triangle_block_rendering() != qvUSE_HARDWARE_TRIANGLE_BLOCK)
            return qvDriver::operator()(capability, list);
        entries = {{0, "qvFLAT_SHADING"}, {1, "qvGOURAUD_SHADING"}};
        break;
    case qvHAS_HARDWARE_NURB_CURVE:
        entries = {{0, "qvHAS_HARDWARE_NURB_CURVE"}};
        break;
    case qvHAS_HARDWARE_BEZ_CURVE:
        entries = {{0, "qvHAS_NOT_HARDWARE_BEZ_CURVE"}};
        break;
    case qvHAS_HARDWARE_NURB_SURF:
        entries = {{0, "qvHAS_HARDWARE_NURB_SURF"}};
        break;
    case qvHAS_HARDWARE_BEZ_SURF:
        entries = {{0, "qvHAS_NOT_HARDWARE_BEZ_SURF"}};
        break;
    case qvHAS_HARDWARE_CONIC_CURVE:
        entries = {{0, "qvHAS_NOT_HARDWARE_CONIC_CURVE"}};
        break;
    case qvCAN_DOUBLE_BUFFER:
        entries = {{1, "qvCAN_DOUBLE_BUFFER"}};
        break;
    case qvHAS_HARDWARE_MARKERS:
        entries = {{1, "qvHAS_HARDWARE_MARKERS"}};
        break;
    case qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING:
        entries = {{1, "qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING"}};
        break;
    case qvCAN_DITHER:
        entries = {{1, "qvCAN_DITHER"}};
        break;
    case qvHAS_HARDWARE_ZBUFFER:
        entries = {either(the_has_hardware_zbuffer, "qvHAS_HARDWARE_ZBUFFER",
                          "qvHAS_NOT_HARDWARE_ZBUFFER")};
        break;
    case qvCAN_READ_WRITE_HARDWARE_ZBUFFER:
        entries = {either(can_read_write_zbuffer, "qvCAN_READ_WRITE_HARDWARE_ZBUFFER",
                          "qvCANNOT_READ_WRITE_HARDWARE_ZBUFFER")};
        break;
    case qvNUMBER_ZBUFFER_BIT_PLANES:
        entries = {{the_zbuffer_bit_planes, "qvNUMBER_ZBUFFER_BIT_PLANES"}};
        break;
    case qvHAS_PIXEL_RECTS:
        entries = {{1, "qvHAS_PIXEL_RECTS"}};
        break;
    case qvHAS_DEPTH_CUEING:
        // The other overload is asked so that both agree; when cueing is off the vector stays
        // empty and the caller gets 0 entries.
        if ((*this)(capability, 0))
            entries = {{0, "qvDEPTH_CUE_LINEAR_FRONT_BACK_TYPE"},
                       {1, "qvDEPTH_CUE_LINEAR_TYPE"},
                       {2, "qvDEPTH_CUE_EXP_TYPE"},
                       {3, "qvDEPTH_CUE_EXP2_TYPE"}};
        break;
    case qvCAN_ANTIALIAS_LINES:
        entries = {
            either(gl_has_line_antialiasing, "qvCAN_ANTIALIAS_LINES", "qvCANNOT_ANTIALIAS_LINES")};
        break;
    case qvHAS_LINE_WIDTHS:
        entries = {{1, "qvHAS_LINE_WIDTHS"}};
        break;
    case qvCAN_DO_TWO_PASS_TRANSPARENCY:
        entries = {{1, "qvCAN_DO_TWO_PASS_TRANSPARENCY"}};
        break;
    case qvHAS_ARB_MULTITEXTURE:
        // The pair's number is the unit count, such as 8, and not a plain 1; a count of 0 takes
        // the negative name.
        entries = {the_max_texture_units > 0
                       ? Entry{the_max_texture_units, "qvHAS_ARB_MULTITEXTURE"}
                       : Entry{0, "qvHAS_NOT_ARB_MULTITEXTURE"}};
        break;
    default:
        return qvDriver::operator()(capability, list);
    }
    *list = nullptr;
    if (entries.empty())
        return 0;
    *list = new gsCapability[entries.size()];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        (*list)[i].value(entries[i].first);
        (*list)[i].descriptor(entries[i].second);
    }
    return int(entries.size());
}
