/*
 * Draws a textured square with the image driver and compares its pixels with colours worked out
 * separately. The fixture's constructor sets the driver state that all draws share, and only the
 * texture changes between them. For each pixel, expected turns the centre into s and t, lets
 * texel_index pick a column and a row for the wrap, and composes that texel with the surface
 * colour.
 */
#include <qvs/element/shading_attributes.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include "driver/soft_scene.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

/// A textured square on the image driver, from (16, 8) to (80, 72) in pixels. A plane generator
/// puts s = -0.5 at its left side and 1.5 at its right, t likewise, so that every wrap shows: the
/// 4 by 4 texels of the image fall 8 pixels apart.
class SoftTexturing : public OpenLibrary, public SoftScene {
protected:
    static constexpr int size = 4;
    static constexpr double low = 16, high = 80, bottom = 8, top = 72;

    // The texels and the surface colour have initialisers in the class, so they are ready before
    // this body uses them although they are declared last.
    SoftTexturing() {
        fill_distinct_texels(*texels, size);
        // Without reflection the untextured colour is the plain surface colour, from which
        // expected starts.
        driver.shading_method(qvFLAT_SHADING);
        driver.reflection_model(qvREFLECTION_NONE);
        driver.surf_colour(gsColour(surface[0], surface[1], surface[2]));
        driver.texture_flag(qvTextureFlag(1, 0));
        // The centre is (48, 40) and the half width 32, so s = (x - 48) / 32 + 0.5, which is -0.5
        // at 16 and 1.5 at 80.
        const giWorkplane3 centred({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0});
        driver.texture_coord_gen(
            qvTextureCoordGenPlane(centred, (high - low) / 2, (top - bottom) / 2, nullptr, 0));
    }

    void draw_square() {
        // Each draw starts on black, so no pixel of the texture before can be taken for one of
        // this.
        driver.erase({0, 0, width - 1.0, height - 1.0}, gsColour(0, 0, 0), qvDO_NOT_ERASE_ZBUFFER);
        draw(giTriBlock({{low, bottom, 0}, {high, bottom, 0}, {high, top, 0}, {low, top, 0}},
                        {{0, 1, 2}, {0, 2, 3}}));
    }

    /// The column or row of a coordinate by the texel rules: truncation, one step back below 0,
    /// then the wrap; -1 for none. Every wrap other than repeating and none clamps.
    static int texel_index(double coordinate, qvTextureWrapType wrap) {
        int i = static_cast<int>(std::trunc(size * coordinate));
        if (coordinate < 0) {
            if (wrap == qvTEXTURE_NO_WRAP)
                return -1;
            if (wrap != qvTEXTURE_REPEAT)
                return 0;
            // For s = -0.3 the truncated value is -1, (-1 - 1) % 4 is -2, and the column is 2.
            i = size + (i - 1) % size;
            // For s = -0.8 the value is -3, the remainder 0 and the sum 4, which is column 0
            // again.
            return i == size ? 0 : i;
        }
        if (i < size)
            return i;
        // For s = 1.3 the value is 5: repeating gives column 1, clamping column 3, and no wrap
        // gives none.
        return wrap == qvTEXTURE_NO_WRAP ? -1 : wrap == qvTEXTURE_REPEAT ? i % size : size - 1;
    }

    /// The colour of pixel (x, y) by hand, or false where its centre lies too near a texel edge
    /// to tell.
    bool expected(int x, int y, const qvTexture& texture, double colour[3]) const {
        const double s = (x + 0.5 - low) / (high - low) * 2 - 0.5;
        const double t = (y + 0.5 - bottom) / (top - bottom) * 2 - 0.5;
        for (const double c : {s, t}) {
            // Measured in texels. The centres of this square's pixels come no nearer to an edge
            // than half a pixel, 1/16 = 0.0625 of a texel, which clears the limit; another size or
            // position may not.
            const double edge = std::abs(size * c - std::round(size * c));
            if (edge < 0.05)
                return false;
        }
        // Set before the wrap is looked at, as a pixel without a texel keeps the surface colour
        // and still counts as checked.
        std::copy_n(surface, 3, colour);
        const int i = texel_index(s, texture.wrap()), j = texel_index(t, texture.wrap());
        if (i < 0 || j < 0)
            return true;
        gsRGB rgb;
        unsigned char alpha = 0;
        texels->get_pixel(i, j, rgb, alpha);
        const double texel[3] = {rgb.red() / 255.0, rgb.green() / 255.0, rgb.blue() / 255.0};
        // Alpha matters for RGBA alone; with 1 a decal replaces the surface colour entirely.
        const double a = texture.texture_image_format() == qvTEXTURE_IMAGE_RGBA ? alpha / 255.0 : 1;
        for (int k = 0; k < 3; ++k) {
            switch (texture.composition()) {
            case qvTEXTURE_COMPOSITION_DECAL:
                colour[k] = texel[k] * a + colour[k] * (1 - a);
                break;
            case qvTEXTURE_COMPOSITION_MODULATE:
                colour[k] *= texel[k];
                break;
            default:
                break;
            }
        }
        return true;
    }

    const double surface[3] = {0.8, 0.6, 0.4};
    qvHandle<qvVellImage> texels{new qvVellImage("texels", size, size)};
};

TEST_F(SoftTexturing, PaintsTheTexelsOfEachWrapAndCompositionOntoASquare) {
    // The value 3 is none of the wraps named here and is expected to clamp; composition 2 below is
    // expected to leave the surface colour.
    const qvTextureWrapType wraps[] = {qvTEXTURE_CLAMP, qvTEXTURE_REPEAT, qvTEXTURE_NO_WRAP,
                                       qvTextureWrapType(3)};
    const qvTextureCompositionType compositions[] = {
        qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_COMPOSITION_MODULATE, qvTextureCompositionType(2)};
    for (const qvTextureImageFormat format : {qvTEXTURE_IMAGE_RGB, qvTEXTURE_IMAGE_RGBA}) {
        for (const qvTextureWrapType wrap : wraps) {
            for (const qvTextureCompositionType composition : compositions) {
                // The filter is linear, yet expected reads a single texel, so the driver must not
                // blend neighbours.
                const qvTexture texture(texels.get(), format, qvTEXTURE_FILTER_LINEAR, wrap,
                                        composition, 0, 0.5);
                driver.texture(texture);
                draw_square();
                int checked = 0;
                for (int y = int(bottom); y < int(top); ++y) {
                    for (int x = int(low); x < int(high); ++x) {
                        double colour[3];
                        if (!expected(x, y, texture, colour))
                            continue;
                        const qvLong p = pixel(x, y);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(channel(p, k), byte(colour[k]), 1)
                                << "format " << format << ", wrap " << int(wrap) << ", composition "
                                << int(composition) << " at " << x << ", " << y << " channel " << k;
                        ++checked;
                    }
                }
                // The square has 64 * 64 = 4096 pixels. The bound keeps the test from passing with
                // most of them skipped.
                EXPECT_GT(checked, 3000);
            }
        }
    }
}

} // namespace
