#pragma once

#include <qvs/base/base.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/transparent_background.h>

#include <iosfwd>
#include <memory>

/// What OpenGL needs to make a texture of one image under one texture's settings: the target, the
/// formats, the size and, for an image texture, the client pixels ready for upload. Immutable once
/// built; counted, held by the texture caches.
///
/// Pixels run in image row order, so that image row 0 lies at t = 0. RGB and RGBA textures hold
/// four bytes a texel, blue, green, red, alpha. The other formats hold exactly what their GL
/// formats describe: one alpha byte (ALPHA), one luminance byte (LUMINANCE), luminance and alpha
/// bytes (LUMINANCE_ALPHA), or floats from 0 to 1: one luminance (depth and luminance float), red,
/// green and blue (RGB float), or red, green, blue and alpha (RGBA float). Luminance is the Rec.
/// 601 weighted sum of red, green and blue.
///
/// Images are brought to power-of-two sides no larger than the largest texture size, unless both
/// the class and the caller allow other sizes and the image fits within the limit.
class qvOGLTexImage : public qvBase {
public:
    UT_DECLARE_TYPE(qvOGLTexImage, qvBase);

    /// `image` is the texture's layer, which must outlive this; no reference is taken. A render
    /// texture gets its own size and no pixels. Edge opacity makes the outermost texels
    /// transparent. An empty image gives no pixels and a size of 0.
    qvOGLTexImage(const qvVellImage* image, const qvTexture* texture, int edge_opacity,
                  int allow_npot);
    qvOGLTexImage(const qvOGLTexImage&) = delete;
    qvOGLTexImage& operator=(const qvOGLTexImage&) = delete;
    ~qvOGLTexImage() override;

    const qvVellImage* vell_image() const { return the_vell_image; }
    const gsTransparentBackground& transparent_background() const { return the_background; }
    qvTextureWrapType wrap_type() const { return the_wrap_type; }
    /// Null for a render texture or an empty image.
    const void* ogl_pixels() const { return the_pixels.get(); }
    int ogl_border() const { return the_border; }
    int ogl_image_width() const { return the_width; }
    int ogl_image_height() const { return the_height; }
    int ogl_image_depth() const { return the_depth; }
    unsigned int ogl_data_type() const { return the_data_type; }
    unsigned int ogl_data_format() const { return the_data_format; }
    unsigned int ogl_internal_data_format() const { return the_internal_format; }
    unsigned int ogl_texture_type() const { return the_target; }
    /// Whether the system renders the contents, which then exist only in GL.
    int is_render_texture() const { return the_render_texture; }

    /// The largest side becomes 2 to the power that `puxTriUtils::power_of_2` gives for n, but
    /// never below 4. For texture images built afterwards.
    static void set_largest_texture_size(int n);
    static int largest_texture_size() { return the_largest_texture_size; }
    /// Whether texture images built afterwards may keep sides that are not powers of two.
    static void allow_npot_textures(int on) { the_allow_npot = on; }
    static int allow_npot_textures() { return the_allow_npot; }

    void print(std::ostream& out) const;

protected:
    void init_pixels(const qvVellImage* image, const qvTexture* texture, int edge_opacity,
                     int allow_npot);
    /// Sets the alpha byte of every texel of the border of a buffer of blue, green, red and alpha
    /// bytes. A buffer of one row has only its two end texels set, since every texel of it lies
    /// in the first and last rows.
    static void add_edge_opacity(void* pixels, int width, int height, unsigned char alpha);

private:
    /// Bytes of one texel in the client buffer.
    int texel_bytes() const;
    /// Rescales the buffer to the texture size through GLU.
    void scale_pixels(int image_width, int image_height);

    const qvVellImage* the_vell_image;
    gsTransparentBackground the_background;
    qvTextureWrapType the_wrap_type = qvTEXTURE_REPEAT;
    qvTextureImageFormat the_format;
    std::unique_ptr<unsigned char[]> the_pixels;
    int the_border = 0;
    int the_width = 0;
    int the_height = 0;
    int the_depth = 1;
    unsigned int the_data_type = 0;
    unsigned int the_data_format = 0;
    unsigned int the_internal_format = 0;
    unsigned int the_target = 0;
    int the_render_texture = 0;

    static int the_largest_texture_size;
    static int the_allow_npot;
};
