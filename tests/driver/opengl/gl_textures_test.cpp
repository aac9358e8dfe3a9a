#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"

#include <qvs/element/shading_attributes.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/tex_coords.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <GL/gl.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

namespace {

constexpr int size = 4;

/// A square from (16, 8) to (80, 72) in pixels, lit by nothing, on the OpenGL driver. A plane
/// generator puts s = -0.5 at its left side and 1.5 at its right, t likewise, so that every wrap
/// shows: the 4 by 4 texels fall 8 pixels apart.
class GLTexturing : public OpenLibrary {
protected:
    static constexpr double low = 16, high = 80, bottom = 8, top = 72;

    GLTexturing() {
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i)
                texels->set_pixel(i, j, static_cast<unsigned char>(20 + 60 * i),
                                  static_cast<unsigned char>(30 + 60 * j),
                                  static_cast<unsigned char>(40 + 25 * (i + j)),
                                  static_cast<unsigned char>(10 + 15 * (4 * i + j)));
    }

    void set_up_frame(int unit = 0) {
        scene.begin();
        driver.shading_method(qvFLAT_SHADING);
        driver.reflection_model(qvREFLECTION_NONE);
        driver.surf_colour(gsColour(surface[0], surface[1], surface[2]));
        driver.texture_flag(qvTextureFlag(1, unit));
        driver.texture_coord_gen(plane(unit));
    }

    static qvTextureCoordGenPlane plane(int unit) {
        const giWorkplane3 centred({(low + high) / 2, (bottom + top) / 2, 0}, {0, 0, 1}, {0, 1, 0});
        return qvTextureCoordGenPlane(centred, (high - low) / 2, (top - bottom) / 2, nullptr, unit);
    }

    static bool has_extension(const char* name) {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return text && std::strstr(text, name);
    }

    /// The column or row of a coordinate by GL's nearest-texel rules; -1 for the border.
    static int texel_index(double coordinate, qvTextureWrapType wrap) {
        const int i = int(std::floor(size * coordinate));
        switch (wrap) {
        case qvTEXTURE_REPEAT:
            return ((i % size) + size) % size;
        case qvTEXTURE_NO_WRAP:
            return i < 0 || i >= size ? -1 : i;
        default:
            return std::clamp(i, 0, size - 1);
        }
    }

    /// The colour of pixel (x, y) by GL's texture environment, or false where its centre lies too
    /// near a texel edge to tell.
    bool expected(int x, int y, const qvTexture& texture, bool combine, double colour[3]) const {
        const double s = (x + 0.5 - low) / (high - low) * 2 - 0.5;
        const double t = (y + 0.5 - bottom) / (top - bottom) * 2 - 0.5;
        for (const double c : {s, t}) {
            if (std::abs(size * c - std::round(size * c)) < 0.05)
                return false;
        }
        // Outside the image the border is transparent black.
        double texel[4] = {0, 0, 0, 0};
        const int i = texel_index(s, texture.wrap()), j = texel_index(t, texture.wrap());
        if (i >= 0 && j >= 0) {
            gsRGB rgb;
            unsigned char alpha = 0;
            texels->get_pixel(i, j, rgb, alpha);
            texel[0] = rgb.red() / 255.0;
            texel[1] = rgb.green() / 255.0;
            texel[2] = rgb.blue() / 255.0;
            texel[3] = texture.texture_image_format() == qvTEXTURE_IMAGE_RGBA ? alpha / 255.0 : 1;
        }
        for (int k = 0; k < 3; ++k) {
            const double f = surface[k];
            switch (texture.composition()) {
            case qvTEXTURE_COMPOSITION_DECAL:
                colour[k] = f * (1 - texel[3]) + texel[k] * texel[3];
                break;
            case qvTEXTURE_COMPOSITION_COMBINE:
                if (combine) {
                    const double weight = texture.combine_factor();
                    colour[k] = weight * texel[k] + (1 - weight) * f;
                    break;
                }
                [[fallthrough]];
            default:
                colour[k] = f * texel[k];
                break;
            }
        }
        return true;
    }

    void draw_square() { scene.driver.triangle_block(square); }

    const double surface[3] = {0.8, 0.6, 0.4};
    qvHandle<qvVellImage> texels{new qvVellImage("texels", size, size)};
    OffScreenWindow window{GLShadingScene::width, GLShadingScene::height};
    qvGLDriver driver{window};
    GLShadingScene scene{driver};
    qvTriangleBlock square = block_of(square_mesh(low, bottom, high, top));
};

int byte(double value) {
    return int(std::lround(value * 255));
}

TEST_F(GLTexturing, PaintsTheTexelsOfEachWrapAndCompositionOntoASquare) {
    const qvTextureWrapType wraps[] = {qvTEXTURE_CLAMP, qvTEXTURE_REPEAT, qvTEXTURE_NO_WRAP,
                                       qvTEXTURE_CLAMP_TO_EDGE};
    const qvTextureCompositionType compositions[] = {
        qvTEXTURE_COMPOSITION_DECAL, qvTEXTURE_COMPOSITION_MODULATE, qvTEXTURE_COMPOSITION_COMBINE};
    for (const qvTextureImageFormat format : {qvTEXTURE_IMAGE_RGB, qvTEXTURE_IMAGE_RGBA}) {
        for (const qvTextureWrapType wrap : wraps) {
            for (const qvTextureCompositionType composition : compositions) {
                const qvTexture texture(texels.get(), format, qvTEXTURE_FILTER_NEAREST, wrap,
                                        composition, 0, 0.25);
                set_up_frame();
                const bool combine = has_extension("GL_EXT_texture_env_combine");
                driver.texture(texture);
                draw_square();
                int checked = 0;
                for (int y = int(bottom); y < int(top); ++y) {
                    for (int x = int(low); x < int(high); ++x) {
                        double colour[3];
                        if (!expected(x, y, texture, combine, colour))
                            continue;
                        const std::array<int, 3> p = GLShadingScene::pixel(x, y);
                        for (int k = 0; k < 3; ++k)
                            ASSERT_NEAR(p[std::size_t(k)], byte(colour[k]), 2)
                                << "format " << format << ", wrap " << int(wrap) << ", composition "
                                << int(composition) << " at " << x << ", " << y << " channel " << k;
                        ++checked;
                    }
                }
                scene.end();
                EXPECT_GT(checked, 3000);
            }
        }
    }
}

} // namespace
