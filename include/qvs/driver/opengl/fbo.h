#pragma once

#include <qvs/base/counted_pointer.h>

#include <cstdint>
#include <map>

class gsPoint2i;
class qvGLDriver;
class qvRenderTexture;

/// Where a buffer is attached to a framebuffer object. Colour buffer i is at i + 3.
enum qvFBOAttachPoint : int {
    qvFBO_ATTACH_NONE,
    qvFBO_ATTACH_DEPTH,
    qvFBO_ATTACH_STENCIL,
    qvFBO_ATTACH_COLOUR0,
    qvFBO_ATTACH_COLOUR1,
    qvFBO_ATTACH_COLOUR2,
    qvFBO_ATTACH_COLOUR3
};

/// What a render buffer stores; -1 for a buffer that is a texture, and for the empty buffer.
enum qvFBORenderBufferType : int {
    qvFBO_RENDER_BUFFER_NONE = -1,
    qvFBO_RENDER_BUFFER_RGB,
    qvFBO_RENDER_BUFFER_RGBA,
    qvFBO_RENDER_BUFFER_DEPTH,
    qvFBO_RENDER_BUFFER_STENCIL,
    qvFBO_RENDER_BUFFER_DEPTH_STENCIL,
    qvFBO_RENDER_BUFFER_RGB_FLOAT,
    qvFBO_RENDER_BUFFER_RGBA_FLOAT
};

/// The pixels of a colour buffer: 8-bit or float channels, with or without alpha.
enum qvFBOColourFormat : int {
    qvFBO_COLOUR_RGB,
    qvFBO_COLOUR_RGBA,
    qvFBO_COLOUR_RGB_FLOAT,
    qvFBO_COLOUR_RGBA_FLOAT
};

enum qvFBOFilterType : int { qvFBO_FILTER_NEAREST, qvFBO_FILTER_LINEAR };

/// The bits of a blit mask.
enum qvFBOBlitMask : int { qvFBO_BLIT_COLOUR = 1, qvFBO_BLIT_DEPTH = 2, qvFBO_BLIT_STENCIL = 4 };

/// Select the depth, stencil and packed depth-stencil constructors of `qvFBOBuffer`.
enum qvFBOBufferDepth : int { qvFBO_BUFFER_DEPTH };
enum qvFBOBufferStencil : int { qvFBO_BUFFER_STENCIL };
enum qvFBOBufferDepthStencil : int { qvFBO_BUFFER_DEPTH_STENCIL };

/// One buffer of a framebuffer object: a render buffer of a type, or a layer of a render texture,
/// on which it holds a reference.
class qvFBOBuffer {
public:
    /// The empty buffer.
    qvFBOBuffer() = default;
    /// Colour buffer i as a render buffer of the format.
    qvFBOBuffer(unsigned int i, qvFBOColourFormat format);
    /// Colour buffer i as a layer of the texture.
    qvFBOBuffer(unsigned int i, qvRenderTexture* texture, int layer);
    /// The depth buffer: a render buffer for a null texture, else a layer of the texture.
    qvFBOBuffer(qvFBOBufferDepth, qvRenderTexture* texture, int layer);
    explicit qvFBOBuffer(qvFBOBufferStencil);
    qvFBOBuffer(const qvFBOBuffer& other);
    qvFBOBuffer& operator=(const qvFBOBuffer& other);
    ~qvFBOBuffer();

    qvFBOAttachPoint attach_point() const { return the_attach_point; }
    qvFBORenderBufferType buffer_format() const { return the_type; }
    qvRenderTexture* texture() const { return the_texture; }
    int texture_layer() const { return the_layer; }
    bool invalid() const { return the_attach_point == qvFBO_ATTACH_NONE; }

protected:
    friend class qvFBOTemplate;
    /// A packed depth-stencil buffer in the depth buffer's place.
    qvFBOBuffer(qvFBOBufferDepthStencil, const qvFBOBuffer& depth);

private:
    qvFBOAttachPoint the_attach_point = qvFBO_ATTACH_NONE;
    qvFBORenderBufferType the_type = qvFBO_RENDER_BUFFER_NONE;
    qvRenderTexture* the_texture = nullptr;
    std::int32_t the_layer = 0;
};

/// The buffers that a framebuffer object is to have, one at each attach point.
class qvFBOTemplate {
public:
    /// Each replaces whatever buffer is at its attach point.
    void add_colour_buffer(qvFBOColourFormat format, unsigned int i);
    void add_colour_texture(unsigned int i, qvRenderTexture* texture, int layer);
    /// Colour buffers `first` on, one per layer from `first_layer` on.
    void add_colour_texture_array(unsigned int first, qvRenderTexture* texture, int first_layer,
                                  int count);
    void add_depth_buffer();
    void add_depth_texture(qvRenderTexture* texture, int layer);
    void add_stencil_buffer();

    bool empty() const { return the_buffers.empty(); }
    /// The buffer at colour i, or the empty buffer; whether there is one.
    bool got_colour_buffer(unsigned int i, qvFBOBuffer& out) const;
    /// A packed depth-stencil buffer where both are asked for, else the one that is, else the
    /// empty buffer; whether there is one.
    bool got_depth_and_stencil_buffer(qvFBOBuffer& out) const;

private:
    void add(const qvFBOBuffer& buffer) { the_buffers[buffer.attach_point()] = buffer; }

    std::map<qvFBOAttachPoint, qvFBOBuffer> the_buffers;
};

/// A GL framebuffer object and the render buffers made for it. Only the OpenGL driver makes and
/// binds them, with its context current.
class qvFBO {
public:
    qvFBO(const qvFBO&) = delete;
    qvFBO& operator=(const qvFBO&) = delete;
    /// Deletes the framebuffer name; the render buffers go with `clear`.
    virtual ~qvFBO();

    /// The GL framebuffer name; -1 when GL could not make one.
    unsigned int fbo_id() const { return the_id; }

    /// The GL internal format of a render-buffer type; other values pass unchanged.
    static unsigned int buffer_type_to_format(int type);
    /// The GL attachment of an attach point; other values pass unchanged.
    static unsigned int qv_to_ogl_attach_point(int point);
    static void qv_to_ogl_colour_format(int format, unsigned int& gl_format, unsigned int& gl_type);
    static unsigned int qv_to_ogl_filter_type(int filter);
    static unsigned int qv_to_ogl_mask(unsigned int mask);
    static unsigned int colour_buffer_attach_point(unsigned int i) { return i + 3; }

protected:
    friend class qvGLDriver;

    qvFBO(const qvFBOTemplate& fbo_template, int width, int height);

    /// Binds the framebuffer for drawing and reading; 1 when GL reported no error.
    int bind();
    void unbind();
    /// Deletes the render buffers.
    void clear();
    /// Makes, sizes and attaches a render buffer; 0 at the first GL error, deleting it again.
    int add_render_buffer(const qvFBOBuffer& buffer);
    /// Attaches a level or layer of the GL texture; 0 on a GL error.
    int add_render_texture(const qvFBOBuffer& buffer, unsigned int texture_name);
    /// Copies the rectangle between two framebuffers, 0 being the window; 0 at the first GL error.
    static int blt(unsigned int src, unsigned int dst, const gsPoint2i& from, const gsPoint2i& to,
                   unsigned int mask, qvFBOFilterType filter);

private:
    qvFBOTemplate the_template;
    std::int32_t the_width;
    std::int32_t the_height;
    unsigned int the_id = static_cast<unsigned int>(-1);
    int the_bound = 0;
    std::map<qvFBOAttachPoint, unsigned int> the_render_buffers;
    std::map<qvFBOAttachPoint, unsigned int> the_render_textures;
};
