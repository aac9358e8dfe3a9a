#include "support/gl_window.h"
#include "support/open_library.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_texture_caches.h>
#include <qvs/texture/image.h>
#include <qvs/texture/texture.h>

#include <GL/gl.h>

#include <gmock/gmock.h>

#include <sstream>
#include <vector>

namespace {

class GLTextureCaches : public OpenLibrary {
protected:
    GLTextureCaches() { driver.begin(); }
    ~GLTextureCaches() override { driver.end(); }

    static qvTexture texture(const qvVellImage* image,
                             qvTextureImageFormat format = qvTEXTURE_IMAGE_RGB,
                             qvTextureFilterType filter = qvTEXTURE_FILTER_NEAREST,
                             qvTextureWrapType wrap = qvTEXTURE_REPEAT) {
        return qvTexture(image, format, filter, wrap, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    }

    /// Frames from the cache's current one up to and including `last`, each looking up the
    /// images given for it.
    template <class Lookups>
    static void frames_until(qvOGLTexImageCache& cache, int last, Lookups lookups) {
        while (cache.frame_number() < last) {
            cache.start_frame();
            lookups(cache.frame_number());
            cache.end_frame();
        }
    }

    OffScreenWindow window{8, 8};
    qvGLDriver driver{window};
    qvHandle<qvVellImage> image{new qvVellImage("img", 2, 2)};
};

TEST_F(GLTextureCaches, ImagesAreSharedAcrossFiltersButNotFormatsWrapsEdgesOrBackgrounds) {
    qvOGLTexImageCache cache(5, 1);
    qvOGLTexImage* first = cache.texture_image(image.get(), texture(image.get()), 0);
    EXPECT_EQ(
        cache.texture_image(image.get(),
                            texture(image.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_LINEAR), 0),
        first);
    EXPECT_NE(cache.texture_image(image.get(), texture(image.get(), qvTEXTURE_IMAGE_RGBA), 0),
              first);
    EXPECT_NE(cache.texture_image(image.get(),
                                  texture(image.get(), qvTEXTURE_IMAGE_RGB,
                                          qvTEXTURE_FILTER_NEAREST, qvTEXTURE_CLAMP),
                                  0),
              first);
    EXPECT_NE(cache.texture_image(image.get(), texture(image.get()), 1), first);
    image->transparent_background().transparent(1);
    EXPECT_NE(cache.texture_image(image.get(), texture(image.get()), 0), first);
    EXPECT_EQ(cache.num_images(), 5);
    // The cache holds the image once for each entry.
    EXPECT_EQ(image->reference_count(), 6);
}

TEST_F(GLTextureCaches, EvictsEntriesUnusedForMoreThanNFramesOnEveryNthFrame) {
    qvOGLTexImageCache cache(5, 1);
    qvVellImage* only_cached = new qvVellImage("gone", 2, 2);
    frames_until(cache, 3, [&](int) {
        cache.texture_image(only_cached, texture(only_cached), 0);
        cache.texture_image(image.get(), texture(image.get()), 0);
    });
    frames_until(cache, 9, [](int) {});
    EXPECT_EQ(cache.num_images(), 2); // frame 5 found both recent enough
    frames_until(cache, 10, [](int) {});
    // Only the image that the test still holds stays.
    EXPECT_EQ(cache.num_images(), 1);
    EXPECT_EQ(image->reference_count(), 2);

    // Renamed, it is looked up as a new entry, and the old one goes though the image is held.
    image->new_name("renamed");
    frames_until(cache, 20,
                 [&](int) { cache.texture_image(image.get(), texture(image.get()), 0); });
    EXPECT_EQ(cache.num_images(), 1);
    EXPECT_EQ(image->reference_count(), 2);
}

TEST_F(GLTextureCaches, ObjectsAreNamedOncePerTextureImageAndClearedAfterTooManyEvictions) {
    qvOGLTexImageCache images(5, 1);
    qvOGLTexObjectCache objects(5);
    // Ten images used in frame 1, one used up to frame 6, and one in every frame.
    std::vector<qvVellImage*> held;
    for (int i = 0; i < 12; ++i)
        held.push_back(new qvVellImage("img", 2, 2));
    // A render texture met once, whose contents exist only in GL.
    const qvRenderTexture render("target", 16, 16, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    qvOGLTexObject* first = nullptr;
    const auto frame = [&] {
        images.start_frame();
        objects.start_frame();
        const int n = images.frame_number();
        if (n == 1)
            objects.texture_object(
                images.texture_image(const_cast<qvVellImage*>(render.image(0)), render, 0));
        for (int i = 0; i < 12; ++i) {
            if (n == 1 || (i == 10 && n <= 6) || i == 11) {
                qvVellImage* each = held[std::size_t(i)];
                qvOGLTexObject* object =
                    objects.texture_object(images.texture_image(each, texture(each), 0));
                if (i == 0 && n == 1)
                    first = object;
            }
        }
        images.end_frame();
        objects.end_frame();
    };
    frame();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->texture_object(), 0u);
    EXPECT_EQ(first->bound_physical_texture_unit(), -1);
    EXPECT_EQ(objects.num_objects(), 13);
    while (images.frame_number() < 10)
        frame();
    // The image cache lets the first ten go, and then so does the object cache.
    EXPECT_EQ(images.num_images(), 3);
    EXPECT_EQ(objects.num_objects(), 3);
    EXPECT_EQ(objects.evictions(), 10);
    while (images.frame_number() < 15)
        frame();
    // The eleventh eviction empties the cache, the entry in use as well, and starts again; only
    // the render texture, still held, stays.
    EXPECT_EQ(images.num_images(), 2);
    EXPECT_EQ(objects.num_objects(), 1);
    EXPECT_EQ(objects.evictions(), 0);
}

TEST_F(GLTextureCaches, ClearingSparesRenderTexturesStillHeld) {
    qvOGLTexImageCache images(5, 1);
    qvOGLTexObjectCache objects(5);
    const qvRenderTexture render("target", 16, 16, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    auto* target = const_cast<qvVellImage*>(render.image(0));
    qvOGLTexImage* rendered = images.texture_image(target, render, 0);
    images.texture_image(image.get(), texture(image.get()), 0);
    objects.texture_object(rendered);
    images.clear();
    EXPECT_EQ(images.num_images(), 1);
    EXPECT_EQ(images.texture_image(target, render, 0), rendered);
    objects.clear(0);
    EXPECT_EQ(objects.num_objects(), 0);
}

TEST_F(GLTextureCaches, AnImageWhosePixelsChangedGetsANewTextureImageAndARenderTextureKeepsItsOwn) {
    qvOGLTexImageCache images(5, 1);
    const qvTexture plain = texture(image.get());
    qvOGLTexImage* first = images.texture_image(image.get(), plain, 0);
    EXPECT_EQ(images.texture_image(image.get(), plain, 0), first);
    // Held by a texture object, as the driver holds it, the old one outlives its entry.
    first->reference();
    image->set_pixel(1, 0, gsColour(0.2, 0.4, 0.6));
    qvOGLTexImage* second = images.texture_image(image.get(), plain, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(images.num_images(), 1);
    EXPECT_EQ(first->reference_count(), 1);
    first->unreference();
    const auto texel = [](const qvOGLTexImage& made, int i) {
        const auto* bytes = static_cast<const unsigned char*>(made.ogl_pixels()) + 4 * i;
        return std::vector<int>{bytes[2], bytes[1], bytes[0]};
    };
    EXPECT_EQ(texel(*second, 1), (std::vector<int>{51, 102, 153}));
    // A row handed out is followed by its content: unchanged, the texture image stays.
    qvPixelWord* row = image->row(1);
    qvOGLTexImage* watched = images.texture_image(image.get(), plain, 0);
    EXPECT_EQ(images.texture_image(image.get(), plain, 0), watched);
    watched->reference();
    row[0] = qvPixelWord(gsVellImageCoder::encode(9, 8, 7, 255));
    qvOGLTexImage* written = images.texture_image(image.get(), plain, 0);
    EXPECT_NE(written, watched);
    watched->unreference();
    EXPECT_EQ(texel(*written, 2), (std::vector<int>{9, 8, 7}));

    // A render texture's contents are made in GL: pixels written to its image change nothing.
    const qvRenderTexture render("target", 16, 16, qvTEXTURE_IMAGE_RGBA, qvTEXTURE_FILTER_NEAREST,
                                 qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_DECAL, 0, 1.0);
    auto* target = const_cast<qvVellImage*>(render.image(0));
    qvOGLTexImage* rendered = images.texture_image(target, render, 0);
    target->set_pixel(0, 0, gsColour(1, 0, 0));
    EXPECT_EQ(images.texture_image(target, render, 0), rendered);
}

TEST_F(GLTextureCaches, PrintsTheirFrameCounts) {
    qvOGLTexObjectCache objects(5);
    objects.start_frame();
    std::ostringstream out;
    objects.print(out);
    EXPECT_EQ(out.str(), "qvOGLTexObjectCache {\n  the_n_unused_frames = 5\n  the_in_frame = 1\n"
                         "  the_frame_number = 1\n  the_objects.size = 0\n}\n");
}

} // namespace
