/*
 * Turns a picture and a texture's settings into packed texels, with the GL formats, size and
 * target that describe them. The constructor looks up the formats first, because the conversion
 * and the scaling both depend on them. A render texture supplies only its size, while any other
 * texture has its pixels converted at the source size, then scaled if the final size differs, and
 * last given a border alpha on request. Scaling goes through GLU and changes pixel-store state, so
 * it needs a current GL context.
 */
#include <qvs/driver/opengl/gl_texture_image.h>

#include <qvs/platform/mesh/mesh_utils.h>
#include <qvs/platform/utility/report.h>

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

int qvOGLTexImage::the_largest_texture_size = 1024;
// Both this and the constructor's allow_npot must be nonzero for an image to keep sides that are
// not powers of two.
int qvOGLTexImage::the_allow_npot = 1;

namespace {

struct GLFormat {
    GLenum data_format;
    GLenum data_type;
    GLenum internal_format;
};

GLFormat gl_format(qvTextureImageFormat format) {
    switch (format) {
    case qvTEXTURE_IMAGE_ALPHA:
        return {GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA};
    case qvTEXTURE_IMAGE_LUMINANCE:
        return {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE};
    case qvTEXTURE_IMAGE_LUMINANCE_ALPHA:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, GL_LUMINANCE_ALPHA};
    case qvTEXTURE_IMAGE_DEPTH:
        return {GL_DEPTH_COMPONENT, GL_FLOAT, GL_DEPTH_COMPONENT};
    case qvTEXTURE_IMAGE_RGB_FLOAT:
        return {GL_RGB, GL_FLOAT, GL_RGB32F_ARB};
    case qvTEXTURE_IMAGE_RGBA_FLOAT:
        return {GL_RGBA, GL_FLOAT, GL_RGBA32F_ARB};
    case qvTEXTURE_IMAGE_LUMINANCE_FLOAT:
        return {GL_LUMINANCE, GL_FLOAT, GL_LUMINANCE32F_ARB};
    default:
        // The 4 is GL's old way of asking for four components. The BGRA order has to match the
        // default case of init_pixels, which writes blue first.
        return {GL_BGRA_EXT, GL_UNSIGNED_BYTE, 4};
    }
}

GLenum gl_target(qvTextureType type) {
    switch (type) {
    case qvTEXTURE_TYPE_1D:
        return GL_TEXTURE_1D;
    case qvTEXTURE_TYPE_3D:
        return GL_TEXTURE_3D;
    case qvTEXTURE_TYPE_1D_ARRAY:
        return GL_TEXTURE_1D_ARRAY_EXT;
    case qvTEXTURE_TYPE_2D_ARRAY:
        return GL_TEXTURE_2D_ARRAY_EXT;
    default:
        return GL_TEXTURE_2D;
    }
}

/// The exponent of the power of two that a side becomes: its own when it is one within 1e-5 in
/// the exponent, else the next higher.
int side_exponent(int side) {
    const double e = std::log(double(side)) / std::log(2.0);
    int n = int(std::floor(e + 0.5));
    if (std::abs(e - n) >= 1e-5)
        n = int(std::ceil(e));
    return n;
}

// With a limit of 1024, a side of 300 has exponent 8.23 and becomes 512, while 1500 would become
// 2048 and is cut to 1024. Exponents of 30 and up skip the shift, since 1 << 31 does not fit an
// int.
int power_of_two_side(int side, int largest) {
    const int n = side_exponent(side);
    return n >= 30 ? largest : std::min(1 << n, largest);
}

// Red is in the lowest byte of the word. The weights add up to 1, so the result runs from 0 to 1:
// pure green gives 0.587, which byte_of turns into 150.
double luminance(qvPixelWord p) {
    return (0.299 * (p & 0xFF) + 0.587 * (p >> 8 & 0xFF) + 0.114 * (p >> 16 & 0xFF)) / 255.0;
}

unsigned char byte_of(double value) {
    return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

qvOGLTexImage::qvOGLTexImage(const qvVellImage* image, const qvTexture* texture, int edge_opacity,
                             int allow_npot)
    : the_vell_image(image), the_format(texture->texture_image_format()) {
    const GLFormat format = gl_format(the_format);
    the_data_format = format.data_format;
    the_data_type = format.data_type;
    the_internal_format = format.internal_format;
    // A render texture has no source pixels to convert, so the_pixels is not filled on this path.
    if (texture->is_render_texture()) {
        const auto& render = static_cast<const qvRenderTexture&>(*texture);
        the_width = render.texture_width();
        the_height = render.texture_height();
        the_depth = render.texture_depth();
        the_wrap_type = texture->wrap();
        the_render_texture = 1;
    } else {
        init_pixels(image, texture, edge_opacity, allow_npot);
        the_depth = 1;
    }
    the_target = gl_target(texture->texture_type());
}

qvOGLTexImage::~qvOGLTexImage() = default;

void qvOGLTexImage::set_largest_texture_size(int n) {
    // A negative n counts as 0, and the clamped exponent keeps the limit between 4 and 2^30.
    // Images converted before the call are not rescaled by it.
    const int p = std::clamp(puxTriUtils::power_of_2(unsigned(std::max(n, 0))), 2, 30);
    the_largest_texture_size = 1 << p;
}

// These sizes must agree with the types in gl_format and with what init_pixels writes per texel,
// since they set both the buffer size and the step through it.
int qvOGLTexImage::texel_bytes() const {
    switch (the_format) {
    case qvTEXTURE_IMAGE_ALPHA:
    case qvTEXTURE_IMAGE_LUMINANCE:
        return 1;
    case qvTEXTURE_IMAGE_LUMINANCE_ALPHA:
        return 2;
    case qvTEXTURE_IMAGE_DEPTH:
    case qvTEXTURE_IMAGE_LUMINANCE_FLOAT:
        return 4;
    case qvTEXTURE_IMAGE_RGB_FLOAT:
        return 12;
    case qvTEXTURE_IMAGE_RGBA_FLOAT:
        return 16;
    default:
        return 4;
    }
}

void qvOGLTexImage::init_pixels(const qvVellImage* image, const qvTexture* texture,
                                int edge_opacity, int allow_npot) {
    the_background = image->transparent_background();
    the_wrap_type = texture->wrap();
    const int w = image->width();
    const int h = image->height();
    // An empty image leaves here before any size is computed or buffer allocated; the constructor
    // still sets the depth and the target.
    if (w <= 0 || h <= 0)
        return;
    // Provisional sides, replaced further down by the image's own when those are allowed.
    the_width = power_of_two_side(w, the_largest_texture_size);
    the_height = power_of_two_side(h, the_largest_texture_size);

    unsigned char key[3] = {};
    the_background.colour().rgb(key);
    const bool keyed = the_background.transparent();
    // Only the RGB format without alpha transparency derives its alpha from the background: 0
    // where all three colour bytes equal the key exactly, else 255. Otherwise the word's top byte
    // is used.
    const bool own_alpha = the_format != qvTEXTURE_IMAGE_RGB ||
                           the_background.transparency_type() == qvTRANSPARENT_ALPHA;
    const auto alpha = [&](qvPixelWord p) -> unsigned char {
        if (own_alpha)
            return static_cast<unsigned char>(p >> 24);
        const bool background = keyed && (p & 0xFF) == key[0] && (p >> 8 & 0xFF) == key[1] &&
                                (p >> 16 & 0xFF) == key[2];
        return background ? 0 : 255;
    };

    const int bytes = texel_bytes();
    // The buffer has the source size, not the final one, and its rows follow one another without
    // padding. Widening to size_t before multiplying keeps large images from overflowing int.
    the_pixels = std::make_unique<unsigned char[]>(std::size_t(w) * std::size_t(h) * bytes);
    unsigned char* out = the_pixels.get();
    for (int y = 0; y < h; ++y) {
        const qvPixelWord* row = image->get_row(y);
        for (int x = 0; x < w; ++x, out += bytes) {
            const qvPixelWord p = row[x];
            const double rgb[3] = {(p & 0xFF) / 255.0, (p >> 8 & 0xFF) / 255.0,
                                   (p >> 16 & 0xFF) / 255.0};
            float floats[4] = {};
            switch (the_format) {
            case qvTEXTURE_IMAGE_ALPHA:
                out[0] = alpha(p);
                break;
            case qvTEXTURE_IMAGE_LUMINANCE:
                out[0] = byte_of(luminance(p));
                break;
            case qvTEXTURE_IMAGE_LUMINANCE_ALPHA:
                out[0] = byte_of(luminance(p));
                out[1] = alpha(p);
                break;
            case qvTEXTURE_IMAGE_DEPTH:
            case qvTEXTURE_IMAGE_LUMINANCE_FLOAT:
                floats[0] = float(luminance(p));
                break;
            case qvTEXTURE_IMAGE_RGB_FLOAT:
            case qvTEXTURE_IMAGE_RGBA_FLOAT:
                floats[0] = float(rgb[0]);
                floats[1] = float(rgb[1]);
                floats[2] = float(rgb[2]);
                floats[3] = float(alpha(p) / 255.0);
                break;
            default:
                out[0] = static_cast<unsigned char>(p >> 16);
                out[1] = static_cast<unsigned char>(p >> 8);
                out[2] = static_cast<unsigned char>(p);
                out[3] = alpha(p);
                break;
            }
            // The float cases only fill the local array, and the copy takes as many bytes as the
            // format holds: 4 for one value, 12 for RGB, which drops the alpha, and 16 for RGBA.
            if (the_data_type == GL_FLOAT)
                std::memcpy(out, floats, std::size_t(bytes));
        }
    }

    // A 300 by 200 image under a limit of 1024 stays as it is when both flags are set, and
    // otherwise becomes 512 by 256. One side over the limit sends both back to powers of two: 1500
    // by 200 becomes 1024 by 256.
    if (w <= the_largest_texture_size && h <= the_largest_texture_size && allow_npot &&
        the_allow_npot) {
        the_width = w;
        the_height = h;
    }
    if (the_width != w || the_height != h)
        scale_pixels(w, h);
    // Depth and float luminance texels also take 4 bytes, hence the check on the type. Running
    // after the scaling keeps the border one texel wide and unblended.
    if (edge_opacity && bytes == 4 && the_data_type == GL_UNSIGNED_BYTE)
        add_edge_opacity(the_pixels.get(), the_width, the_height, 0);
}

void qvOGLTexImage::scale_pixels(int image_width, int image_height) {
    auto scaled = std::make_unique<unsigned char[]>(std::size_t(the_width) *
                                                    std::size_t(the_height) * texel_bytes());
    // GLU reads the rows by GL's pixel-store settings; these buffers are packed.
    GLint pack = 4, unpack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    // With an alignment of 4, rows of five one-byte texels would be taken to start 8 bytes apart
    // instead of 5. The caller's settings are put back right after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint error =
        gluScaleImage(the_data_format, image_width, image_height, the_data_type, the_pixels.get(),
                      the_width, the_height, the_data_type, scaled.get());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    if (error != 0) {
        std::cout << "Error string from gluScaleImage was "
                  << reinterpret_cast<const char*>(gluErrorString(GLenum(error))) << std::endl;
        qkError::error(__FILE__, __LINE__, error, qkGRAPHICS_ERROR);
    }
    // This is also reached when a reported error returns, so that the buffer still matches
    // the_width by the_height; it was zeroed when allocated.
    the_pixels = std::move(scaled);
}

// Expects packed texels of 4 bytes with alpha last, and changes nothing but the alpha of the
// outermost texels.
void qvOGLTexImage::add_edge_opacity(void* pixels, int width, int height, unsigned char alpha) {
    auto* bytes = static_cast<unsigned char*>(pixels);
    const auto set = [&](int x, int y) {
        bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + 3] = alpha;
    };
    if (width <= 0 || height <= 0)
        return;
    // In a single row every texel lies on the top and bottom edge, so only the two ends are set
    // and the rest keep their alpha.
    if (height == 1) {
        set(0, 0);
        set(width - 1, 0);
        return;
    }
    for (int x = 0; x < width; ++x) {
        set(x, 0);
        set(x, height - 1);
    }
    // The first and last rows, corners included, are already done.
    for (int y = 1; y < height - 1; ++y) {
        set(0, y);
        set(width - 1, y);
    }
}

// Writes the source image's address and the target's numeric GL value, not the texels.
void qvOGLTexImage::print(std::ostream& out) const {
    out << "qvOGLTexImage {\n"
        << "  the_vell_image = " << static_cast<const void*>(the_vell_image) << '\n'
        << "  the_ogl_image_width = " << the_width << '\n'
        << "  the_ogl_image_height = " << the_height << '\n'
        << "  the_ogl_image_depth = " << the_depth << '\n'
        << "  the_ogl_texture_type = " << the_target << '\n'
        << "}\n";
}
