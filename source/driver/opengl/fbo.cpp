// Framebuffer objects: the buffers an application asks for, and the GL objects made from them.

#include <qvs/driver/opengl/fbo.h>

#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/tripolator.h>

#include <GL/glew.h>

// True when GL reports no error. It must directly follow the call it judges, since GL keeps an
// error until it is asked for.
#define OGL_OK() qvOGLUtils::report_ogl_error(__FILE_NAME__, __LINE__)

namespace {

qvFBORenderBufferType colour_buffer_type(qvFBOColourFormat format) {
    switch (format) {
    case qvFBO_COLOUR_RGB:
        return qvFBO_RENDER_BUFFER_RGB;
    case qvFBO_COLOUR_RGBA:
        return qvFBO_RENDER_BUFFER_RGBA;
    case qvFBO_COLOUR_RGB_FLOAT:
        return qvFBO_RENDER_BUFFER_RGB_FLOAT;
    case qvFBO_COLOUR_RGBA_FLOAT:
        return qvFBO_RENDER_BUFFER_RGBA_FLOAT;
    }
    return qvFBO_RENDER_BUFFER_NONE;
}

// Buffers without a texture pass null here and in release, so both accept it.
void hold(const qvRenderTexture* texture) {
    if (texture)
        texture->reference();
}

void release(const qvRenderTexture* texture) {
    if (texture)
        texture->unreference();
}

} // namespace

// Colour index i is kept as attach point i + 3. got_colour_buffer looks up with the same offset,
// so the two must change together.
qvFBOBuffer::qvFBOBuffer(unsigned int i, qvFBOColourFormat format)
    : the_attach_point(static_cast<qvFBOAttachPoint>(i + 3)), the_type(colour_buffer_type(format)) {
}

// No render buffer type is given, because the texture brings its own storage.
qvFBOBuffer::qvFBOBuffer(unsigned int i, qvRenderTexture* texture, int layer)
    : the_attach_point(static_cast<qvFBOAttachPoint>(i + 3)), the_texture(texture),
      the_layer(layer) {
    hold(the_texture);
}

// The tag argument picks this overload over the colour one. A null texture asks for a plain depth
// render buffer, as add_depth_buffer does.
qvFBOBuffer::qvFBOBuffer(qvFBOBufferDepth, qvRenderTexture* texture, int layer)
    : the_attach_point(qvFBO_ATTACH_DEPTH), the_type(qvFBO_RENDER_BUFFER_DEPTH),
      the_texture(texture), the_layer(layer) {
    hold(the_texture);
}

qvFBOBuffer::qvFBOBuffer(qvFBOBufferStencil)
    : the_attach_point(qvFBO_ATTACH_STENCIL), the_type(qvFBO_RENDER_BUFFER_STENCIL) {}

// Merges depth and stencil into one packed buffer that takes the depth buffer's attach point,
// texture and layer; add_render_buffer then attaches it for stencil too.
qvFBOBuffer::qvFBOBuffer(qvFBOBufferDepthStencil, const qvFBOBuffer& depth)
    : the_attach_point(depth.the_attach_point), the_type(qvFBO_RENDER_BUFFER_DEPTH_STENCIL),
      the_texture(depth.the_texture), the_layer(depth.the_layer) {
    hold(the_texture);
}

qvFBOBuffer::qvFBOBuffer(const qvFBOBuffer& other)
    : the_attach_point(other.the_attach_point), the_type(other.the_type),
      the_texture(other.the_texture), the_layer(other.the_layer) {
    // Each copy holds its own reference, which its destructor gives back.
    hold(the_texture);
}

qvFBOBuffer& qvFBOBuffer::operator=(const qvFBOBuffer& other) {
    // The new texture is held before the old one is released. On self-assignment, or when both
    // share a texture, the other order could drop its last reference while it is still needed.
    hold(other.the_texture);
    release(the_texture);
    the_attach_point = other.the_attach_point;
    the_type = other.the_type;
    the_texture = other.the_texture;
    the_layer = other.the_layer;
    return *this;
}

qvFBOBuffer::~qvFBOBuffer() {
    release(the_texture);
}

void qvFBOTemplate::add_colour_buffer(qvFBOColourFormat format, unsigned int i) {
    add(qvFBOBuffer(i, format));
}

void qvFBOTemplate::add_colour_texture(unsigned int i, qvRenderTexture* texture, int layer) {
    add(qvFBOBuffer(i, texture, layer));
}

void qvFBOTemplate::add_colour_texture_array(unsigned int first, qvRenderTexture* texture,
                                             int first_layer, int count) {
    // Index and layer advance together: first = 1, first_layer = 4 and count = 3 put layers 4, 5
    // and 6 at colours 1, 2 and 3. A count of zero or less adds nothing.
    for (int k = 0; k < count; ++k)
        add(qvFBOBuffer(first + static_cast<unsigned int>(k), texture, first_layer + k));
}

void qvFBOTemplate::add_depth_buffer() {
    add(qvFBOBuffer(qvFBO_BUFFER_DEPTH, nullptr, 0));
}

void qvFBOTemplate::add_depth_texture(qvRenderTexture* texture, int layer) {
    add(qvFBOBuffer(qvFBO_BUFFER_DEPTH, texture, layer));
}

void qvFBOTemplate::add_stencil_buffer() {
    add(qvFBOBuffer(qvFBO_BUFFER_STENCIL));
}

// The output is written in either case, with a default buffer when the template has none at this
// index, so a caller must go by the result.
bool qvFBOTemplate::got_colour_buffer(unsigned int i, qvFBOBuffer& out) const {
    const auto found = the_buffers.find(static_cast<qvFBOAttachPoint>(i + 3));
    out = found != the_buffers.end() ? found->second : qvFBOBuffer();
    return !out.invalid();
}

bool qvFBOTemplate::got_depth_and_stencil_buffer(qvFBOBuffer& out) const {
    const auto depth = the_buffers.find(qvFBO_ATTACH_DEPTH);
    const auto stencil = the_buffers.find(qvFBO_ATTACH_STENCIL);
    const bool has_depth = depth != the_buffers.end(), has_stencil = stencil != the_buffers.end();
    // When both were asked for, the result is built from the depth buffer alone; what the stencil
    // entry held is not used.
    if (has_depth && has_stencil)
        out = qvFBOBuffer(qvFBO_BUFFER_DEPTH_STENCIL, depth->second);
    else if (has_depth)
        out = depth->second;
    else if (has_stencil)
        out = stencil->second;
    else
        out = qvFBOBuffer();
    return !out.invalid();
}

// Gives the GL storage format for a render buffer type. A value outside the cases passes through
// unchanged, so a GL format can be given directly.
unsigned int qvFBO::buffer_type_to_format(int type) {
    switch (type) {
    case qvFBO_RENDER_BUFFER_RGB:
        return GL_RGB;
    case qvFBO_RENDER_BUFFER_RGBA:
        return GL_RGBA;
    case qvFBO_RENDER_BUFFER_DEPTH:
        return GL_DEPTH_COMPONENT;
    case qvFBO_RENDER_BUFFER_STENCIL:
        return GL_STENCIL_INDEX;
    case qvFBO_RENDER_BUFFER_DEPTH_STENCIL:
        return GL_DEPTH24_STENCIL8_EXT;
    case qvFBO_RENDER_BUFFER_RGB_FLOAT:
        return GL_RGB32F_ARB;
    case qvFBO_RENDER_BUFFER_RGBA_FLOAT:
        return GL_RGBA32F_ARB;
    }
    return static_cast<unsigned int>(type);
}

unsigned int qvFBO::qv_to_ogl_attach_point(int point) {
    switch (point) {
    case qvFBO_ATTACH_DEPTH:
        return GL_DEPTH_ATTACHMENT_EXT;
    case qvFBO_ATTACH_STENCIL:
        return GL_STENCIL_ATTACHMENT_EXT;
    case qvFBO_ATTACH_COLOUR0:
    case qvFBO_ATTACH_COLOUR1:
    case qvFBO_ATTACH_COLOUR2:
    case qvFBO_ATTACH_COLOUR3:
        // The offset relies on the colour attach points running consecutively, as GL's do: colour
        // 2 becomes GL_COLOR_ATTACHMENT0_EXT + 2.
        return GL_COLOR_ATTACHMENT0_EXT + static_cast<unsigned int>(point - qvFBO_ATTACH_COLOUR0);
    }
    return static_cast<unsigned int>(point);
}

// Gives the pixel layout and component type for a colour format. One that is not listed comes out
// as RGB in unsigned bytes.
void qvFBO::qv_to_ogl_colour_format(int format, unsigned int& gl_format, unsigned int& gl_type) {
    const bool alpha = format == qvFBO_COLOUR_RGBA || format == qvFBO_COLOUR_RGBA_FLOAT;
    const bool floats = format == qvFBO_COLOUR_RGB_FLOAT || format == qvFBO_COLOUR_RGBA_FLOAT;
    gl_format = alpha ? GL_RGBA : GL_RGB;
    gl_type = floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
}

unsigned int qvFBO::qv_to_ogl_filter_type(int filter) {
    return filter == qvFBO_FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
}

// The bits are translated one by one, and unknown ones are dropped.
unsigned int qvFBO::qv_to_ogl_mask(unsigned int mask) {
    unsigned int gl_mask = 0;
    if (mask & qvFBO_BLIT_COLOUR)
        gl_mask |= GL_COLOR_BUFFER_BIT;
    if (mask & qvFBO_BLIT_DEPTH)
        gl_mask |= GL_DEPTH_BUFFER_BIT;
    if (mask & qvFBO_BLIT_STENCIL)
        gl_mask |= GL_STENCIL_BUFFER_BIT;
    return gl_mask;
}

// Only the framebuffer's name is made here, so a GL context must be current; attachments are added
// later. An id of -1 records that GL gave no name.
qvFBO::qvFBO(const qvFBOTemplate& fbo_template, int width, int height)
    : the_template(fbo_template), the_width(width), the_height(height) {
    GLuint name = 0;
    glGenFramebuffersEXT(1, &name);
    the_id = OGL_OK() ? name : static_cast<unsigned int>(-1);
}

qvFBO::~qvFBO() {
    // Zero is the window system's own framebuffer and -1 marks a failed creation, so neither is a
    // name to delete.
    if (the_id != 0 && the_id != static_cast<unsigned int>(-1))
        glDeleteFramebuffersEXT(1, &the_id);
}

int qvFBO::bind() {
    // Errors left by earlier GL calls are drained first, or the check below would blame them on
    // this bind.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, the_id);
    the_bound = OGL_OK();
    return the_bound;
}

void qvFBO::unbind() {
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    the_bound = 0;
}

// Deletes the render buffers that add_render_buffer generated. Texture names came from the caller
// and are not deleted.
void qvFBO::clear() {
    for (const auto& [point, name] : the_render_buffers) {
        glDeleteRenderbuffersEXT(1, &name);
        OGL_OK();
    }
    the_render_buffers.clear();
}

// Makes storage of the framebuffer's size and attaches it to whichever framebuffer is bound, so
// bind must come first. It returns 1 on success and 0 on failure.
int qvFBO::add_render_buffer(const qvFBOBuffer& buffer) {
    GLuint name = 0;
    glGenRenderbuffersEXT(1, &name);
    if (!OGL_OK())
        return 0;
    // Each failure after this point must give the new name back, because it is not yet recorded
    // for clear.
    const auto fail = [&] {
        glDeleteRenderbuffersEXT(1, &name);
        return 0;
    };
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, name);
    if (!OGL_OK())
        return fail();
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, buffer_type_to_format(buffer.buffer_format()),
                             the_width, the_height);
    if (!OGL_OK())
        return fail();
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, qv_to_ogl_attach_point(buffer.attach_point()),
                                 GL_RENDERBUFFER_EXT, name);
    // A packed buffer serves both tests, so it goes to the stencil attachment as well.
    if (buffer.buffer_format() == qvFBO_RENDER_BUFFER_DEPTH_STENCIL && OGL_OK())
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT,
                                     GL_RENDERBUFFER_EXT, name);
    if (!OGL_OK())
        return fail();
    the_render_buffers[buffer.attach_point()] = name;
    return 1;
}

// Attaches mipmap level 0 of an existing GL texture to the bound framebuffer. The buffer must have
// a texture, since its type picks the GL call.
int qvFBO::add_render_texture(const qvFBOBuffer& buffer, unsigned int texture_name) {
    const GLenum attachment = qv_to_ogl_attach_point(buffer.attach_point());
    switch (buffer.texture()->texture_type()) {
    case qvTEXTURE_TYPE_1D:
        glFramebufferTexture1DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_1D, texture_name, 0);
        break;
    case qvTEXTURE_TYPE_2D:
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_2D, texture_name, 0);
        break;
    case qvTEXTURE_TYPE_3D:
        // A framebuffer takes one slice of a 3D texture, so the layer selects it; array textures
        // do the same through the layer call below.
        glFramebufferTexture3DEXT(GL_FRAMEBUFFER_EXT, attachment, GL_TEXTURE_3D, texture_name, 0,
                                  buffer.texture_layer());
        break;
    case qvTEXTURE_TYPE_1D_ARRAY:
    case qvTEXTURE_TYPE_2D_ARRAY:
        glFramebufferTextureLayerEXT(GL_FRAMEBUFFER_EXT, attachment, texture_name, 0,
                                     buffer.texture_layer());
        break;
    }
    if (!OGL_OK())
        return 0;
    the_render_textures[buffer.attach_point()] = texture_name;
    return 1;
}

// Copies a rectangle between two framebuffers and stops at the first GL error. On success both
// targets end at framebuffer 0, so an object that was bound before must be bound again.
int qvFBO::blt(unsigned int src, unsigned int dst, const gsPoint2i& from, const gsPoint2i& to,
               unsigned int mask, qvFBOFilterType filter) {
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, src);
    if (!OGL_OK())
        return 0;
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, dst);
    if (!OGL_OK())
        return 0;
    // Both rectangles are the same, so nothing is scaled or moved. GL accepts a mask with depth or
    // stencil only with the nearest filter.
    glBlitFramebufferEXT(from.x, from.y, to.x, to.y, from.x, from.y, to.x, to.y,
                         qv_to_ogl_mask(mask), qv_to_ogl_filter_type(filter));
    if (!OGL_OK())
        return 0;
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
    if (!OGL_OK())
        return 0;
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, 0);
    return OGL_OK();
}
