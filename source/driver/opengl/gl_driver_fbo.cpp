// The OpenGL driver's framebuffer objects: building them from templates, keeping them under their
// GL names, and blitting and moving pixels between them.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/driver/opengl/gl_texture_image.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/platform/utility/report.h>
#include <qvs/render/renderer.h>
#include <qvs/texture/tripolator.h>

#include <GL/glew.h>

#include <cmath>
#include <vector>

namespace {

/// Begins the driver unless it has begun already, and ends it again on every exit, so that its
/// GL context is current in between.
class ScopedCurrent {
public:
    // The driver's state is read before begin() is called, so a guard nested in another finds the
    // driver begun and leaves ending it to the outer one.
    explicit ScopedCurrent(qvGLDriver& driver) : the_driver(driver), begun_here(!driver.begun()) {
        if (begun_here)
            the_driver.begin();
    }
    ScopedCurrent(const ScopedCurrent&) = delete;
    ScopedCurrent& operator=(const ScopedCurrent&) = delete;
    ~ScopedCurrent() {
        if (begun_here)
            the_driver.end();
    }

private:
    qvGLDriver& the_driver;
    bool begun_here;
};

} // namespace

// Old errors are drained first, so that the check after the query sees that query's error alone; a
// context that rejects the query gives 0. The result is capped: a limit of 8 gives 4, a limit of 2
// gives 2.
int qvGLDriver::fbo_max_colour_buffers() {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint count = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT, &count);
    if (glGetError() != GL_NO_ERROR)
        return 0;
    return count < 4 ? count : 4;
}

// Returns the GL name of the object behind the texture's image 0, or 0 when a cache, the image or
// the making of its storage fails.
unsigned int qvGLDriver::fbo_initialise_texture(qvTexture* texture) {
    if (!the_tex_image_cache || !the_tex_object_cache)
        return 0;
    auto* first = const_cast<qvVellImage*>(static_cast<const qvTexture*>(texture)->image(0));
    qvOGLTexImage* image = the_tex_image_cache->texture_image(first, *texture, 0);
    if (!image)
        return 0;
    qvOGLTexObject* object = the_tex_object_cache->texture_object(image);
    // Storage is made once; a texture in several framebuffers shares it.
    if (object->bound_physical_texture_unit() == -1) {
        // With the value moved away from -1, a later call for the same object skips this block and
        // just returns the name.
        object->bound_physical_texture_unit(-2);
        const GLenum target = image->ogl_texture_type();
        glBindTexture(target, object->texture_object());
        if (!qvOGLUtils::report_ogl_error(__FILE_NAME__, __LINE__) || !install_texture(image))
            return 0;
        glBindTexture(target, 0);
    }
    return object->texture_object();
}

int qvGLDriver::fbo_add(const qvFBOTemplate& fbo_template, unsigned int& id) {
    // Box corners are inclusive pixels, so 0 to 639 gives 640. Without a renderer, the corners 0
    // and -1 give a size of 0.
    const giBox2 box = the_renderer ? the_renderer->size() : giBox2(0, 0, -1, -1);
    return fbo_add(fbo_template, id, static_cast<int>(box.max.x - box.min.x + 1),
                   static_cast<int>(box.max.y - box.min.y + 1));
}

// On success it returns 1, sets id and keeps the object in the_fbos; on failure it returns 0 and
// leaves id as it was. The ok flag makes a failed step skip the later ones, but the unbinding at
// the end runs either way.
int qvGLDriver::fbo_add(const qvFBOTemplate& fbo_template, unsigned int& id, int width,
                        int height) {
    const ScopedCurrent current(*this);
    gsPrfNC<qvFBO> fbo(new qvFBO(fbo_template, width, height));
    bool ok = fbo->fbo_id() != static_cast<unsigned int>(-1) && fbo->bind();

    const auto attach = [&](const qvFBOBuffer& buffer) {
        if (!buffer.texture())
            return fbo->add_render_buffer(buffer) != 0;
        const unsigned int name = fbo_initialise_texture(buffer.texture());
        return name != 0 && fbo->add_render_texture(buffer, name) != 0;
    };
    std::vector<GLenum> draw_buffers;
    const int colours = ok ? fbo_max_colour_buffers() : 0;
    for (int i = 0; i < colours && ok; ++i) {
        qvFBOBuffer buffer;
        // Gaps in the template close up: colour buffers 0 and 2 alone give a list of two draw
        // buffers, not three.
        if (!fbo_template.got_colour_buffer(static_cast<unsigned int>(i), buffer))
            continue;
        ok = attach(buffer);
        draw_buffers.push_back(qvFBO::qv_to_ogl_attach_point(buffer.attach_point()));
    }
    if (ok) {
        // GL keeps this list with the bound framebuffer, so it is set while the new one is bound.
        // An empty list, as for a depth-only template, turns its colour output off.
        glDrawBuffers(static_cast<GLsizei>(draw_buffers.size()), draw_buffers.data());
        ok = qvOGLUtils::report_ogl_error(__FILE_NAME__, __LINE__);
    }
    qvFBOBuffer depth_stencil;
    if (ok && fbo_template.got_depth_and_stencil_buffer(depth_stencil))
        ok = attach(depth_stencil);
    if (ok) {
        // Completeness depends on all the attachments together, so it is asked for after the last
        // one.
        const GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
        if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
            qkError::error(__FILE_NAME__, __LINE__, static_cast<int>(status), qkGRAPHICS_ERROR);
            ok = false;
        }
    }
    if (ok) {
        id = fbo->fbo_id();
        the_fbos[id] = fbo;
    } else {
        fbo->clear();
    }
    fbo->unbind();
    // An object not kept goes here, while the context is still current.
    fbo = gsPrfNC<qvFBO>();
    return ok ? 1 : 0;
}

void qvGLDriver::fbo_remove(unsigned int id) {
    const auto found = the_fbos.find(id);
    if (found == the_fbos.end())
        return;
    const ScopedCurrent current(*this);
    // This handle keeps the object alive past the erase below. It is declared after the guard and
    // so goes before it, while the context is still current.
    const gsPrfNC<qvFBO> fbo = found->second;
    fbo->bind();
    fbo->clear();
    fbo->unbind();
    the_fbos.erase(found);
    // The bind of a frame that is going on must not name the deleted framebuffer.
    if (has_begun && the_selected_fbo == id)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

// Unlike fbo_remove, this does not begin the driver, so the caller must have the context current.
void qvGLDriver::fbo_remove_all() {
    for (auto& [id, fbo] : the_fbos) {
        fbo->bind();
        fbo->clear();
        fbo->unbind();
    }
    the_fbos.clear();
}

int qvGLDriver::fbo_blt(unsigned int src, unsigned int dst, unsigned int mask,
                        qvFBOFilterType filter) {
    const giBox2 box = the_renderer ? the_renderer->size() : giBox2(0, 0, -1, -1);
    // The rectangle starts at 0, 0 whatever the box's own origin, and its far corner is one past
    // the last pixel: a box of 0 to 639 gives 640.
    const gsPoint2i to{static_cast<int>(box.max.x - box.min.x + 1),
                       static_cast<int>(box.max.y - box.min.y + 1)};
    return qvFBO::blt(src, dst, gsPoint2i{0, 0}, to, mask, filter);
}

void qvGLDriver::fbo_read_pixels(int x, int y, int w, int h, void* data, qvFBOColourFormat format,
                                 unsigned int i) {
    if (i > 3)
        return;
    unsigned int gl_format = 0, gl_type = 0;
    qvFBO::qv_to_ogl_colour_format(format, gl_format, gl_type);
    // Reads come from the framebuffer bound at the time, and attachment i stays its read buffer
    // afterwards.
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT + i);
    glReadPixels(x, y, w, h, gl_format, gl_type, data);
}

void qvGLDriver::fbo_write_pixels(int x, int y, int w, int h, const void* data,
                                  qvFBOColourFormat format, unsigned int i) {
    if (i > 3)
        return;
    unsigned int gl_format = 0, gl_type = 0;
    qvFBO::qv_to_ogl_colour_format(format, gl_format, gl_type);
    // Selecting one buffer replaces the framebuffer's whole list of draw buffers.
    GLint max_buffers = 1;
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &max_buffers);
    std::vector<GLenum> saved(static_cast<std::size_t>(max_buffers > 0 ? max_buffers : 1), GL_NONE);
    for (std::size_t k = 0; k < saved.size(); ++k) {
        GLint buffer = GL_NONE;
        glGetIntegerv(GL_DRAW_BUFFER0 + static_cast<GLenum>(k), &buffer);
        saved[k] = static_cast<GLenum>(buffer);
    }
    // Trailing empty entries are dropped: with a limit of 8 and two buffers in use, two are put
    // back. One entry always stays, even if it is GL_NONE.
    while (saved.size() > 1 && saved.back() == GL_NONE)
        saved.pop_back();

    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT + i);
    // glDrawPixels takes no position of its own but starts at the current raster position, so this
    // must come first.
    raster_position_at_device(x, y);
    glDrawPixels(w, h, gl_format, gl_type, data);
    glDrawBuffers(static_cast<GLsizei>(saved.size()), saved.data());
}
