// Texture coordinates that a generator makes from the camera, kept by a block from one frame to
// the next: after the camera has turned, OpenGL draws what a fresh renderer draws.

#include "support/frame_words.h"
#include "support/gl_window.h"
#include "support/meshes.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <qvs/qvs.h>
#include <qvs/render/camera.h>
#include <qvs/shading/tri_feature.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/contour_generators.h>
#include <qvs/texture/image.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int side = 64;

/// The view straight down z, turned about y by `turn` radians.
void look(qvRenderer& renderer, double turn) {
    // The mapping and orientation are reset on each call, so `turn` is an absolute angle and does
    // not add to that of the frame before. The test relies on this when it takes the fresh
    // renderer back to 0.
    renderer.size(side, side);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    qvCamera& camera = *renderer.camera(0);
    camera.reset_mapping();
    camera.front_back_plane(1, -1);
    camera.reset_orientation();
    if (turn != 0)
        camera.rotate_view(gi_Axis(1), turn);
}

const double s_plane[4] = {0.6, 0, 0, 0.5};
const double t_plane[4] = {0, 0.6, 0, 0.5};

struct Case {
    const char* generator;
    // Called once per network, so the kept and the fresh renderer do not share a generator.
    std::function<qvTextureCoordGen*()> make;
    double turn;
};

const Case cases[] = {
    {"positions in view space",
     [] { return new qvTextureCoordGen3P(new qvTriFeatureXYZ, qvVIEW, s_plane, t_plane, nullptr); },
     0.5},
    {"normals in view space",
     [] {
         return new qvTextureCoordGen3V(new qvTriFeatureNorm, qvVIEW, s_plane, t_plane, nullptr);
     },
     0.5},
    {"normals turned toward the viewer",
     [] {
         // This case needs a turn beyond a quarter circle. At 0.5 radians the mesh still shows its
         // front and the normals would stay as they are; at 2.5 it is seen from behind, so they
         // flip.
         return new qvTextureCoordGen3VView(new qvTriFeatureNorm, qvWORLD, qvTEXTURE_S, s_plane,
                                            nullptr);
     },
     2.5},
    {"a hemisphere in view space",
     [] {
         return new qvTextureCoordGenHemisphere(new qvTriFeatureNorm, qvVIEW,
                                                giWorkplane3({0, 0, 0}, {0, 0, 1}, {0, 1, 0}),
                                                nullptr, 0);
     },
     0.5},
};

class CameraCoords : public OpenLibrary {};

TEST_F(CameraCoords, CoordinatesMadeFromTheCameraFollowItOnTheNextFrame) {
    // Each texel has its own colour, so a stale coordinate that falls in another texel changes the
    // picture.
    qvHandle<qvVellImage> image(new qvVellImage("texels", 4, 4));
    fill_distinct_texels(*image, 4);
    giTriBlock mesh = grid_mesh(4, 4);
    gsTriUtils::transform(*gsTriUtils::check_out_nodes(mesh),
                          giXform3(giXformTranslate, -0.8, -0.8, 0) *
                              giXform3(giXformScale, 0.4, 0.4, 1));
    // One normal serves all nodes. Its s is 0.6 * 0.098 + 0.5 = 0.56 before the turn, and 0.83 or
    // 0.27 after half a radian, depending on the direction: another quarter of the four-texel
    // image.
    mesh.check_out<giNodeNorm>().assign(std::size_t(mesh.num_nodes()),
                                        giVector3(0.1, 0.2, 1).unit());
    for (const Case& c : cases) {
        const auto network = [&] {
            qvHandle<qvClientStructure> root(new qvClientStructure);
            // With no reflection and a white surface, modulating leaves the plain texel colour, so
            // lighting cannot account for a difference between frames.
            root->add_last(new qvReflectionModel(qvREFLECTION_NONE));
            root->add_last(new qvSurfColour(1.0, 1.0, 1.0));
            root->add_last(new qvTextureFlag(1, 0));
            root->add_last(c.make());
            root->add_last(new qvTexture(image.get(), qvTEXTURE_IMAGE_RGB, qvTEXTURE_FILTER_NEAREST,
                                         qvTEXTURE_CLAMP, qvTEXTURE_COMPOSITION_MODULATE, 0, 0.25));
            // Each network draws its own copy of the mesh, so nothing that one block keeps can
            // reach the other renderer.
            root->add_last(new qvTriangleBlock(new giTriBlock(utCOPY, mesh), 1));
            return root;
        };
        const auto frame = [](qvRenderer& renderer, qvStructure* root, double turn) {
            look(renderer, turn);
            renderer.erase(qvERASE_ZBUFFER);
            renderer.render_network(root);
            return frame_words(renderer);
        };
        OffScreenWindow window(side, side);
        // Declared after its window, so it is released before the window is destroyed.
        const qvHandle<qvRenderer> kept(new qvRenderer(window, qvGL_DRIVER));
        const qvHandle<qvClientStructure> root = network();
        const std::vector<std::uint32_t> first = frame(*kept, root.get(), 0);
        // Same renderer, same block, new camera: this is the frame in which coordinates kept from
        // the first one would show.
        const std::vector<std::uint32_t> turned = frame(*kept, root.get(), c.turn);

        OffScreenWindow other(side, side);
        const qvHandle<qvRenderer> fresh(new qvRenderer(other, qvGL_DRIVER));
        const qvHandle<qvClientStructure> fresh_root = network();
        // The first frame of a new renderer has nothing kept to fall back on, so it serves as the
        // reference.
        const std::vector<std::uint32_t> expected = frame(*fresh, fresh_root.get(), c.turn);
        // Two empty frames would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty()) << c.generator;
        // Goes the other way, from turned to unturned, and must arrive at the first frame of the
        // kept renderer.
        const std::vector<std::uint32_t> unturned = frame(*fresh, fresh_root.get(), 0);
        EXPECT_EQ(unturned, first) << c.generator;
        EXPECT_TRUE(turned == expected) << c.generator;
    }
}

} // namespace
