/*
 * Builds qvOGLTexImage objects from small images and checks the size, GL formats and packed bytes
 * that they report. A test fills a qvVellImage, describes its use with a qvTexture, and constructs
 * the GL image from the pair with two flags: the first asks for a transparent edge, the second
 * allows sides that are not powers of two. The size limit and a second permission for such sides
 * are static settings of qvOGLTexImage, so they outlast a test.
 */
#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/texture/texture.h>

#include <GL/gl.h>

#include <gmock/gmock.h>

#include <cstring>
#include <sstream>

namespace {

/// Texture images are built with the driver's context current, since rescaling goes through GLU.
class GLTextureImages : public OpenLibrary {
protected:
    GLTextureImages() { driver.begin(); }
    // The static settings are put back here because a test may have changed them, and the next one
    // expects a limit of 1024 and free sizes.
    ~GLTextureImages() override {
        driver.end();
        qvOGLTexImage::set_largest_texture_size(1024);
        qvOGLTexImage::allow_npot_textures(1);
    }

    // The word holds alpha in its top byte, then blue, green and red: 0xFF204060 is opaque with
    // blue 0x20, green 0x40 and red 0x60. Callers must hold the returned handle for as long as
    // they use the raw pointer from it.
    static qvHandle<qvVellImage> image(int width, int height, qvPixelWord word = 0xFF204060) {
        qvHandle<qvVellImage> made(new qvVellImage("img", width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                made->set_pixel(x, y, word);
        return made;
    }

    static qvTexture texture(const qvVellImage* image,
                             qvTextureImageFormat format = qvTEXTURE_IMAGE_RGB,
                             qvTextureWrapType wrap = qvTEXTURE_REPEAT) {
        return qvTexture(image, format, qvTEXTURE_FILTER_NEAREST, wrap, qvTEXTURE_COMPOSITION_DECAL,
                         0, 1.0);
    }

    // Offsets into the result count bytes, whatever the texel format, so callers scale them by the
    // texel's size.
    static const unsigned char* bytes(const qvOGLTexImage& made) {
        return static_cast<const unsigned char*>(made.ogl_pixels());
    }

    // The window must be declared before the driver, which is constructed from it and destroyed
    // ahead of it.
    OffScreenWindow window{8, 8};
    qvGLDriver driver{window};
};

// Both the constructor's flag and the class setting must allow free sizes: 300 x 200 stays as it
// is only when both are 1, and otherwise rounds up to 512 x 256. A side above the limit brings
// back powers of two even then, so 2000 x 100 becomes 1024 x 128.
TEST_F(GLTextureImages, SidesBecomePowersOfTwoWithinTheLimitUnlessOtherSizesAreAllowed) {
    struct Case {
        int width, height, allow_npot, class_allows;
        int texture_width, texture_height;
    };
    const Case cases[] = {
        {256, 256, 0, 1, 256, 256}, {300, 200, 0, 1, 512, 256},   {300, 200, 1, 0, 512, 256},
        {300, 200, 1, 1, 300, 200}, {2000, 100, 1, 1, 1024, 128}, {3, 1, 0, 1, 4, 1},
    };
    for (const Case& c : cases) {
        qvOGLTexImage::allow_npot_textures(c.class_allows);
        const qvHandle<qvVellImage> pixels = image(c.width, c.height);
        const qvTexture settings = texture(pixels.get());
        const qvOGLTexImage made(pixels.get(), &settings, 0, c.allow_npot);
        EXPECT_EQ(made.ogl_image_width(), c.texture_width) << c.width << " x " << c.height;
        EXPECT_EQ(made.ogl_image_height(), c.texture_height) << c.width << " x " << c.height;
        EXPECT_EQ(made.ogl_image_depth(), 1);
        // A scaled image of one colour keeps it everywhere.
        const unsigned char* texel = bytes(made);
        // The last texel is read because a buffer that was scaled or filled only in part would
        // differ there. Its first byte is blue and its third is red.
        const std::size_t count = std::size_t(made.ogl_image_width()) * made.ogl_image_height();
        EXPECT_EQ(texel[4 * (count - 1)], 0x20);
        EXPECT_EQ(texel[4 * (count - 1) + 2], 0x60);
    }
}

// A limit that is not a power of two drops to the one below, as 1000 does to 512, and anything
// under 4 is raised to 4.
TEST_F(GLTextureImages, TheLimitIsAPowerOfTwoOfAtLeastFour) {
    for (const auto& [asked, limit] : {std::pair{2, 4}, {2048, 2048}, {1000, 512}, {0, 4}}) {
        qvOGLTexImage::set_largest_texture_size(asked);
        EXPECT_EQ(qvOGLTexImage::largest_texture_size(), limit) << asked;
    }
}

// In the RGB format the image's own alpha of 0x80 is ignored: texels are opaque except where the
// colour equals the transparent background, red here. In the RGBA format the image's alpha is
// kept, even the 0x40 of the red pixel.
TEST_F(GLTextureImages, PacksBlueGreenRedAndAlphaWithAlphaFromTheBackgroundOrTheImage) {
    const qvHandle<qvVellImage> pixels = image(2, 2, 0x80102030);
    pixels->set_pixel(1, 1, 0x400000FF); // red, partly transparent
    pixels->transparent_background().transparent(1);
    pixels->transparent_background().colour(gsColour(1, 0, 0));
    const qvTexture rgb = texture(pixels.get());
    const qvOGLTexImage keyed(pixels.get(), &rgb, 0, 1);
    EXPECT_EQ(keyed.ogl_data_format(), unsigned(GL_BGRA));
    // Older GL accepts a plain component count as the internal format, hence 4 and not an
    // enumerator.
    EXPECT_EQ(keyed.ogl_internal_data_format(), 4u);
    EXPECT_THAT(std::vector<int>(bytes(keyed), bytes(keyed) + 16),
                testing::ElementsAre(0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30, 255, 0x10, 0x20, 0x30,
                                     255, 0, 0, 0xFF, 0));
    const qvTexture rgba = texture(pixels.get(), qvTEXTURE_IMAGE_RGBA);
    const qvOGLTexImage own(pixels.get(), &rgba, 0, 1);
    EXPECT_EQ(bytes(own)[3], 0x80);
    EXPECT_EQ(bytes(own)[15], 0x40);
}

// An image of one row becomes a 1D texture. Three texels are kept because free sizes are allowed,
// so the last begins at twice the texel size, byte 32 for four floats.
TEST_F(GLTextureImages, OtherFormatsHoldTheLayoutThatTheirGLFormatsDescribe) {
    const qvHandle<qvVellImage> pixels = image(3, 1, 0x80FF0000); // blue, alpha 128
    struct Case {
        qvTextureImageFormat format;
        GLenum data_format, data_type;
        std::size_t texel_bytes;
    };
    const Case cases[] = {
        {qvTEXTURE_IMAGE_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
        {qvTEXTURE_IMAGE_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
        {qvTEXTURE_IMAGE_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
        {qvTEXTURE_IMAGE_RGB_FLOAT, GL_RGB, GL_FLOAT, 12},
        {qvTEXTURE_IMAGE_RGBA_FLOAT, GL_RGBA, GL_FLOAT, 16},
        {qvTEXTURE_IMAGE_LUMINANCE_FLOAT, GL_LUMINANCE, GL_FLOAT, 4},
    };
    for (const Case& c : cases) {
        const qvTexture settings = texture(pixels.get(), c.format);
        const qvOGLTexImage made(pixels.get(), &settings, 0, 1);
        EXPECT_EQ(made.ogl_data_format(), c.data_format) << c.format;
        EXPECT_EQ(made.ogl_data_type(), c.data_type) << c.format;
        EXPECT_EQ(made.ogl_texture_type(), unsigned(GL_TEXTURE_1D)) << c.format;
        // The last texel lies where the layout puts it.
        const unsigned char* last = bytes(made) + 2 * c.texel_bytes;
        float floats[4] = {};
        // Copying avoids reading floats through a byte pointer, and the bound keeps the copy
        // within the four floats.
        std::memcpy(floats, last, std::min<std::size_t>(c.texel_bytes, 16));
        switch (c.format) {
        case qvTEXTURE_IMAGE_ALPHA:
            EXPECT_EQ(last[0], 0x80);
            break;
        case qvTEXTURE_IMAGE_LUMINANCE:
            EXPECT_EQ(last[0], 29); // 0.114 of 255
            break;
        case qvTEXTURE_IMAGE_LUMINANCE_ALPHA:
            EXPECT_EQ(last[1], 0x80);
            break;
        case qvTEXTURE_IMAGE_LUMINANCE_FLOAT:
            EXPECT_NEAR(floats[0], 0.114, 1e-6);
            break;
        default:
            // Float texels run red, green, blue, unlike the byte texels that start with blue, so
            // blue is the third value.
            EXPECT_THAT((std::vector<float>{floats[0], floats[1], floats[2]}),
                        testing::ElementsAre(0.0f, 0.0f, 1.0f));
            if (c.format == qvTEXTURE_IMAGE_RGBA_FLOAT) {
                EXPECT_NEAR(floats[3], 128 / 255.0, 1e-6);
            }
            break;
        }
    }
}

TEST_F(GLTextureImages, EdgeOpacityClearsTheBorderOfTheFinalBuffer) {
    const qvHandle<qvVellImage> pixels = image(5, 3); // scaled to 8 by 4
    const qvTexture settings = texture(pixels.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_NO_WRAP);
    // Refusing free sizes forces the scaling. The border must be cleared after it, since scaling
    // would blend transparent edge texels into their neighbours.
    const qvOGLTexImage made(pixels.get(), &settings, 1, 0);
    ASSERT_EQ(made.ogl_image_width(), 8);
    ASSERT_EQ(made.ogl_image_height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool border = x == 0 || y == 0 || x == 7 || y == 3;
            EXPECT_EQ(bytes(made)[4 * (8 * y + x) + 3], border ? 0 : 255) << x << ", " << y;
        }
    }
    // A single row keeps its inside.
    const qvHandle<qvVellImage> row = image(4, 1);
    const qvTexture one_row = texture(row.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_NO_WRAP);
    // The one row is both top and bottom edge. Treating it as such would clear all four texels, so
    // only its two ends lose their alpha.
    const qvOGLTexImage strip(row.get(), &one_row, 1, 1);
    EXPECT_THAT(
        std::vector<int>({bytes(strip)[3], bytes(strip)[7], bytes(strip)[11], bytes(strip)[15]}),
        testing::ElementsAre(0, 255, 255, 0));
}

// A render texture has no pixels to scale, so it keeps 640 x 480 although free sizes are refused.
// An image without pixels gives a null buffer, also when a transparent edge is asked for.
TEST_F(GLTextureImages, RenderTexturesAndEmptyImagesHaveNoPixels) {
    qvOGLTexImage::allow_npot_textures(0);
    const qvRenderTexture render("target", 640, 480, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    const qvOGLTexImage drawn(render.image(0), &render, 0, 0);
    EXPECT_EQ(drawn.ogl_image_width(), 640);
    EXPECT_EQ(drawn.ogl_image_height(), 480);
    EXPECT_EQ(drawn.ogl_image_depth(), 1);
    EXPECT_EQ(drawn.ogl_pixels(), nullptr);
    EXPECT_TRUE(drawn.is_render_texture());

    const qvHandle<qvVellImage> empty = image(0, 0);
    const qvTexture settings = texture(empty.get());
    const qvOGLTexImage none(empty.get(), &settings, 1, 1);
    EXPECT_EQ(none.ogl_pixels(), nullptr);
    EXPECT_EQ(none.ogl_image_width(), 0);
}

} // namespace
