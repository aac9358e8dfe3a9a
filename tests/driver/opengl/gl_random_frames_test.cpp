// Long runs of random frames through windows, renderers and elements that live from frame to frame,
// each frame held byte for byte against the same frame drawn by a fresh window, renderer and
// driver from fresh copies of the data: whatever the caches and GL's state keep from one frame,
// one driver or one window, must not show in another.
//
// QVS_RANDOM_FRAME_RUNS sets how many seeded runs go (the default suits every build); each run
// draws `frames_per_run` frames.

#include "driver/opengl/gl_canvas.h"
#include "driver/opengl/gl_shading_scene.h"
#include "support/open_library.h"
#include "support/texels.h"

#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/driver/pick_details.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/pick_path.h>
#include <qvs/shading/light.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/tblock/node_colour.h>
#include <qvs/tblock/tri_utils.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/point_cloud_acc.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int side = 32;
constexpr int frames_per_run = 40;
constexpr int default_runs = 8;
constexpr int share_id = 71;

using Random = std::mt19937;

int pick(Random& random, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
}
bool chance(Random& random, double p) {
    return std::uniform_real_distribution<double>(0, 1)(random) < p;
}
double between(Random& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

/// A grid of n by n nodes over the box at height z, facing +z give or take, with node colours.
giTriBlock grid(double x0, double y0, double x1, double y1, double z, int n) {
    giTriBlock mesh;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double u = double(i) / (n - 1), v = double(j) / (n - 1);
            mesh.add_node(giPoint3(x0 + u * (x1 - x0), y0 + v * (y1 - y0), z),
                          giVector3(0.3 * (u - 0.5), 0.3 * (v - 0.5), 1).unit());
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i;
            mesh.add_triangle(a, a + 1, a + n + 1);
            mesh.add_triangle(a, a + n + 1, a + n);
        }
    gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
    for (int k = 0; k < n * n; ++k)
        colours.push_back(gsRGBColour(0.2 + 0.6 * (k % 3) / 2, 0.9 - 0.1 * (k % 5), 0.5));
    return mesh;
}

/// Ways into a mesh's arrays taken when the mesh was made and written through long after, as an
/// animation does. None of the edits resizes these arrays, so what was handed out stays valid.
struct KeptWaysIn {
    explicit KeptWaysIn(giTriBlock& mesh)
        : nodes(mesh.check_out<giNodeXYZ>().edit()), normals(mesh.check_out<giNodeNorm>().data()),
          normal_count(mesh.check_out<giNodeNorm>().size()) {
        if (gsArrRGBColour* node_colours = mesh.get<gsNodeColour>();
            node_colours && !node_colours->empty())
            colour = &(*node_colours)[0];
    }

    std::span<giPoint3> nodes;
    giVector3* normals;
    int normal_count;
    /// The first node's colour, for meshes that colour their nodes.
    gsRGBColour* colour = nullptr;
};

/// One kind of edit of a mesh: through the members of its arrays, or through what they handed
/// out when the mesh was made.
struct EditKind {
    const char* name;
    void (*apply)(giTriBlock& mesh, KeptWaysIn& kept, Random& random);
};

const EditKind edit_kinds[] = {
    {"move a node",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         giBoxArrPoint3& nodes = mesh.check_out<giNodeXYZ>();
         const int i = pick(random, nodes.size());
         const giPoint3 p = nodes[i];
         nodes.set(i, giPoint3(std::clamp(p.x + between(random, -4, 4), 0.0, double(side)),
                               std::clamp(p.y + between(random, -4, 4), 0.0, double(side)), p.z));
     }},
    {"turn a normal",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         giNormArr& normals = mesh.check_out<giNodeNorm>();
         normals[pick(random, normals.size())] =
             giVector3(between(random, -0.7, 0.7), between(random, -0.7, 0.7), 1).unit();
     }},
    {"recolour a node",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         gsArrRGBColour& colours = mesh.check_out<gsNodeColour>();
         if (!colours.empty())
             colours[pick(random, colours.size())] =
                 gsRGBColour(between(random, 0, 1), between(random, 0, 1), between(random, 0, 1));
     }},
    {"recolour a triangle",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         giColourcoPageArr& colours = *gsTriUtils::check_out_tri_cols(mesh);
         while (colours.size() < mesh.num_triangles())
             colours.push_back(giColour(200, 200, 200, 0));
         colours[pick(random, colours.size())] =
             giColour(static_cast<unsigned char>(pick(random, 256)),
                      static_cast<unsigned char>(pick(random, 256)),
                      static_cast<unsigned char>(pick(random, 256)), 0);
     }},
    {"retarget a triangle",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         giTriArr& triangles = mesh.check_out<giTriNodes>();
         const int n = mesh.num_nodes();
         triangles[pick(random, triangles.size())] =
             giTriangle(pick(random, n), pick(random, n), pick(random, n));
     }},
    {"add a triangle",
     [](giTriBlock& mesh, KeptWaysIn&, Random& random) {
         const int n = mesh.num_nodes();
         mesh.add_triangle(pick(random, n), pick(random, n), pick(random, n));
     }},
    {"move a node through the span kept from set-up",
     [](giTriBlock&, KeptWaysIn& kept, Random& random) {
         giPoint3& p = kept.nodes[std::size_t(pick(random, int(kept.nodes.size())))];
         p.x = std::clamp(p.x + between(random, -4, 4), 0.0, double(side));
         p.y = std::clamp(p.y + between(random, -4, 4), 0.0, double(side));
     }},
    {"turn a normal through the pointer kept from set-up",
     [](giTriBlock&, KeptWaysIn& kept, Random& random) {
         if (kept.normal_count > 0)
             kept.normals[pick(random, kept.normal_count)] =
                 giVector3(between(random, -0.7, 0.7), between(random, -0.7, 0.7), 1).unit();
     }},
    {"recolour a node through the reference kept from set-up",
     [](giTriBlock&, KeptWaysIn& kept, Random& random) {
         if (kept.colour)
             *kept.colour =
                 gsRGBColour(between(random, 0, 1), between(random, 0, 1), between(random, 0, 1));
     }},
};

/// What one part of a frame draws, and under which attributes.
struct Part {
    enum Kind : int { block, cloud, list, line } kind = block;
    int mesh = 0;
    /// -1 leaves the attribute as the parts before left it.
    int reflection = -1; ///< 0 none, 1 specular
    int shading = -1;    ///< 0 flat, 1 Gouraud
    int surface = -1;
    int colour_data = -1; ///< 0 the block's colours, 1 not
    /// -1 leaves texturing as it was, 0 switches it off, k > 0 puts image k - 1 on unit 0, and
    /// with `second_unit` image 0 on unit 1 too.
    int texture = -1;
    bool second_unit = false;
    int polygon_mode = -1; ///< 0 filled, 1 outlines
    int material = -1;     ///< 0 shiny, 1 half transparent
    int back_faces = -1;
    int line_width = -1; ///< pixels less 1
    int line_style = -1;
};

/// One frame: which window draws it, the lights it switches on and its parts.
struct Frame {
    int canvas = 0;
    bool multitexture = true;
    std::vector<int> lights_on;
    std::vector<Part> parts;
};

const char* const kind_names[] = {"block", "cloud", "list", "line"};

std::string describe(const Frame& frame) {
    std::ostringstream out;
    out << "canvas " << frame.canvas << (frame.multitexture ? "" : " single-texture") << ", lights";
    for (const int on : frame.lights_on)
        out << ' ' << on;
    for (const Part& part : frame.parts)
        out << "; " << kind_names[part.kind] << ' ' << part.mesh << " r" << part.reflection << " s"
            << part.shading << " c" << part.surface << " d" << part.colour_data << " t"
            << part.texture << (part.second_unit ? "+" : "") << " p" << part.polygon_mode << " m"
            << part.material << " b" << part.back_faces << " w" << part.line_width << " l"
            << part.line_style;
    return out.str();
}

const gsColour palette[] = {gsColour(1, 1, 1), gsColour(0.9, 0.3, 0.2), gsColour(0.2, 0.5, 0.9),
                            gsColour(0.6, 0.8, 0.3)};

/// The elements, meshes, images and windows that live through a run, and the frames drawn with
/// them or from fresh copies.
class World {
public:
    World() {
        images.push_back(new qvVellImage("texels", 4, 4));
        fill_distinct_texels(*images.back(), 4);
        images.push_back(new qvVellImage("grey", 2, 2));
        images.back()->set_all(gsColour(0.6, 0.6, 0.6));
        images.push_back(new qvVellImage("reddish", 4, 2));
        images.back()->set_all(gsColour(0.9, 0.4, 0.4));

        blocks.emplace_back(new qvTriangleBlock(new giTriBlock(grid(2, 2, 18, 18, 0, 3)), 1));
        blocks.emplace_back(new qvTriangleBlock(new giTriBlock(square_mesh(12, 10, 30, 28, 1)), 1));
        gsTriUtils::check_out_tri_cols(blocks.back()->get_triangle_block())
            ->push_back(giColour(250, 120, 30, 0));
        gsTriUtils::check_out_tri_cols(blocks.back()->get_triangle_block())
            ->push_back(giColour(30, 220, 120, 0));
        blocks.emplace_back(new qvTriangleBlock(new giTriBlock(grid(4, 16, 22, 30, 2, 4)), 1));
        blocks.back()->enable_ogl_displist(1);
        blocks[0]->enable_ogl_displist(1);
        for (const qvHandle<qvTriangleBlock>& block : blocks)
            kept_ways_in.emplace_back(block->get_triangle_block());

        for (int i = 0; i < 30; ++i) {
            cloud_points.append(giPoint3(1.5 + i, 5.5 + (i % 7), 3));
            cloud_normals.append(giVector3(0, 0.2 * (i % 3), 1).unit());
        }
        cloud = new qvPointCloud(cloud_accessor());

        lights.set(0, new qvAmbientLight(gsColour(0.25, 0.25, 0.25)));
        lights.set(1, new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, 0.2, -1)));
        lights.set(2, new qvDirectionalLight(gsColour(0.2, 0.3, 0.9), giVector3(-0.5, 0, -1)));

        canvases.push_back(std::make_unique<GLCanvas>(side, side, share_id));
        canvases.push_back(std::make_unique<GLCanvas>(side, side, share_id));
        canvases.push_back(std::make_unique<GLCanvas>(side, side, 0));
        // A second renderer, with a driver of its own, on the window that shares nothing.
        canvases.push_back(std::make_unique<GLCanvas>(*canvases[2]));
        for (const auto& canvas : canvases)
            canvas->renderer->enable_ogl_displist(1);

        // A list compiled from a network that sets all that it draws with, so that calling it
        // and drawing the network show the same.
        list_source = list_network();
        listed = new qvClientStructure;
        gsStructureToDispList(list_source.get())
            .create(*canvases[0]->view, listed.get(), qvEXPAND_APP_ELEMENTS);
    }

    /// A new window, renderer and driver in place of one, as an application opens and closes
    /// views, prepared for it or not; the first keeps the share group, and its list, alive.
    void reopen(int canvas, bool prepared) {
        const int id = canvas == 1 ? share_id : 0;
        if (prepared)
            canvases[std::size_t(canvas)]->renderer->pre_destroy();
        canvases[std::size_t(canvas)].reset();
        canvases[std::size_t(canvas)] = std::make_unique<GLCanvas>(side, side, id);
        canvases[std::size_t(canvas)]->renderer->enable_ogl_displist(1);
    }

    Frame random_frame(Random& random) const {
        Frame frame;
        frame.canvas = pick(random, int(canvases.size()));
        frame.multitexture = chance(random, 0.7);
        for (int i = 0; i < 3; ++i)
            if (chance(random, 0.5))
                frame.lights_on.push_back(i);
        const int parts = 1 + pick(random, 4);
        for (int p = 0; p < parts; ++p) {
            Part part;
            const int kind = pick(random, 12);
            part.kind = kind < 7    ? Part::block
                        : kind < 9  ? Part::cloud
                        : kind < 10 ? Part::list
                                    : Part::line;
            // Another share group holds none of the list's names.
            if (part.kind == Part::list && frame.canvas >= 2)
                part.kind = Part::block;
            part.mesh = pick(random, int(blocks.size()));
            const auto maybe = [&](int n) { return chance(random, 0.6) ? pick(random, n) : -1; };
            part.reflection = maybe(2);
            part.shading = maybe(2);
            part.surface = maybe(int(std::size(palette)));
            part.colour_data = maybe(2);
            part.texture = chance(random, 0.6) ? pick(random, int(images.size()) + 1) : -1;
            part.second_unit = part.texture > 0 && chance(random, 0.4);
            part.polygon_mode = chance(random, 0.3) ? pick(random, 2) : -1;
            part.material = chance(random, 0.3) ? pick(random, 2) : -1;
            part.back_faces = chance(random, 0.2) ? pick(random, 2) : -1;
            part.line_width = chance(random, 0.4) ? pick(random, 3) : -1;
            part.line_style = chance(random, 0.3) ? pick(random, 3) : -1;
            frame.parts.push_back(part);
        }
        return frame;
    }

    void random_edit(Random& random) {
        const std::size_t which = std::size_t(pick(random, int(blocks.size())));
        edit_kinds[pick(random, int(std::size(edit_kinds)))].apply(
            blocks[which]->get_triangle_block(), kept_ways_in[which], random);
    }

    /// The frame through the long-lived window, renderer and elements.
    CanvasPicture draw_kept(const Frame& frame) {
        GLCanvas& canvas = *canvases[std::size_t(frame.canvas)];
        return draw(canvas, frame, true);
    }

    /// A pick through one of the long-lived renderers, between two frames.
    void random_pick(Random& random) {
        const Frame frame = random_frame(random);
        qvHandle<qvStructure> root(new qvClientStructure);
        for (const qvHandle<qvStructure>& part : parts(frame, true))
            root->add(new qvStructureCall(part.get()));
        const double x = between(random, 0, side), y = between(random, 0, side);
        int count = 0;
        qvPickStatus status = qvMAX_PICK_STATUS;
        qvPickMoreStatus more = qvMAX_PICK_MORE_STATUS;
        qvRenderer& renderer = *canvases[std::size_t(frame.canvas)]->renderer;
        renderer.everything_pickable(1);
        delete renderer.pick_all(root.get(), qvPICK_ALL,
                                 gsDCPickAperture(giPoint2(x - 2, y - 2), giPoint2(x + 2, y + 2)),
                                 10, &count, &status, &more);
    }

    /// The same frame on a fresh window, renderer and driver, from copies of the meshes.
    CanvasPicture draw_fresh(const Frame& frame) {
        GLCanvas canvas(side, side, 0);
        return draw(canvas, frame, false);
    }

private:
    gsPrf<gsPointCloudAcc> cloud_accessor() {
        return gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(1, &cloud_points, &cloud_normals,
                                                                   nullptr, nullptr, {}, {}, 11));
    }

    static std::vector<qvGraphicalElement*> texturing(const qvVellImage* image, int unit,
                                                      bool nearest) {
        const giWorkplane3 plane({16, 16, 0}, {0, 0, 1}, {0, 1, 0});
        return {new qvTextureFlag(1, unit),
                new qvTextureCoordGenPlane(plane, 14 + 3 * unit, 12, nullptr, unit),
                new qvTexture(image, qvTEXTURE_IMAGE_RGB,
                              nearest ? qvTEXTURE_FILTER_NEAREST : qvTEXTURE_FILTER_LINEAR,
                              qvTEXTURE_REPEAT, qvTEXTURE_COMPOSITION_MODULATE, unit, 0.25)};
    }

    void add_attributes(qvStructure& into, const Part& part) const {
        if (part.reflection >= 0)
            into.add(
                new qvReflectionModel(part.reflection ? qvREFLECTION_SPECULAR : qvREFLECTION_NONE));
        if (part.shading >= 0)
            into.add(new qvShadingMethod(part.shading ? qvGOURAUD_SHADING : qvFLAT_SHADING));
        if (part.surface >= 0)
            into.add(new qvSurfColour(palette[part.surface]));
        if (part.colour_data >= 0)
            into.add(new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA,
                                                part.colour_data == 0 ? qvDO_USE_COLOUR_DATA
                                                                      : qvDO_NOT_USE_COLOUR_DATA));
        if (part.polygon_mode >= 0) {
            const qvFaceMode mode = part.polygon_mode ? qvFACE_MODE_LINE : qvFACE_MODE_FILL;
            into.add(new qvPolygonMode(mode, mode, 1));
        }
        if (part.material == 0)
            into.add(new qvReflectionAttributes(0.3, 0.7, 0, 0.5, 20, gsColour(1, 1, 1),
                                                gsColour(0, 0, 0)));
        else if (part.material == 1)
            into.add(new qvReflectionAttributes(0.2, 0.8, 0.5, 0.2, 10, gsColour(1, 1, 1),
                                                gsColour(0.1, 0, 0)));
        if (part.back_faces >= 0)
            into.add(new qvBackFaceFlag(part.back_faces));
        if (part.line_width >= 0)
            into.add(new qvLineWidth(1.0 + part.line_width));
        if (part.line_style >= 0)
            into.add(new qvLineStyle(qvLineStyleType(part.line_style)));
        if (part.texture == 0) {
            into.add(new qvTextureFlag(0, 0));
            into.add(new qvTextureFlag(0, 1));
        } else if (part.texture > 0) {
            for (qvGraphicalElement* e :
                 texturing(images[std::size_t(part.texture - 1)].get(), 0, part.mesh != 1))
                into.add(e);
            if (part.second_unit)
                for (qvGraphicalElement* e : texturing(images[0].get(), 1, true))
                    into.add(e);
            else
                into.add(new qvTextureFlag(0, 1));
        }
    }

    /// A lit, textured grid under a call, which keeps its attributes to itself.
    qvHandle<qvStructure> list_network() {
        auto* inner = new qvClientStructure;
        Part part;
        part.reflection = 1;
        part.shading = 1;
        part.surface = 2;
        part.colour_data = 1;
        part.texture = 3;
        part.polygon_mode = 0;
        part.material = 0;
        part.back_faces = 0;
        add_attributes(*inner, part);
        inner->add(new qvTriangleBlock(new giTriBlock(grid(20, 2, 31, 12, 4, 3)), 1));
        qvHandle<qvStructure> outer(new qvClientStructure);
        outer->add(new qvStructureCall(inner));
        return outer;
    }

    CanvasPicture draw(GLCanvas& canvas, const Frame& frame, bool kept) {
        canvas.renderer->allow_opengl_multitexture(frame.multitexture ? 1 : 0);
        canvas.view->light_set(lights);
        std::vector<int> flags(3, 0);
        for (const int on : frame.lights_on)
            flags[std::size_t(on)] = 1;
        canvas.view->light_state(qvLightState(3, flags.data()));
        const std::vector<qvHandle<qvStructure>> structures = parts(frame, kept);
        std::vector<qvStructure*> drawn;
        for (const auto& s : structures)
            drawn.push_back(s.get());
        return canvas.draw(drawn);
    }

    /// A structure for each part of the frame, of the long-lived elements or of copies.
    std::vector<qvHandle<qvStructure>> parts(const Frame& frame, bool kept) {
        std::vector<qvHandle<qvStructure>> structures;
        for (const Part& part : frame.parts) {
            qvHandle<qvStructure> s(new qvClientStructure);
            add_attributes(*s, part);
            switch (part.kind) {
            case Part::block: {
                const qvTriangleBlock& block = *blocks[std::size_t(part.mesh)];
                if (kept) {
                    s->add(blocks[std::size_t(part.mesh)].get());
                } else {
                    auto* copy = new qvTriangleBlock(new giTriBlock(*block.triangle_block()), 1);
                    copy->enable_ogl_displist(block.ogl_displist_enabled());
                    s->add(copy);
                }
                break;
            }
            case Part::cloud:
                s->add(new qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
                s->add(new qvMarkerColour(palette[std::size_t(part.mesh) % std::size(palette)]));
                s->add(kept ? cloud.get() : new qvPointCloud(cloud_accessor()));
                break;
            case Part::list:
                s->add(new qvStructureCall(kept ? listed.get() : list_source.get()));
                break;
            case Part::line: {
                s->add(new qvLineColour(palette[std::size_t(part.mesh) % std::size(palette)]));
                auto* points = new csPolyline3;
                for (const giPoint3& p : {giPoint3(2, 30, 5), giPoint3(16, 4, 5),
                                          giPoint3(30, 26, -3), giPoint3(6, 12, 0)})
                    points->append(p);
                s->add(new qvPolyline(points, 1));
                break;
            }
            }
            structures.push_back(s);
        }
        return structures;
    }

    std::vector<qvHandle<qvVellImage>> images;
    std::vector<qvHandle<qvTriangleBlock>> blocks;
    std::vector<KeptWaysIn> kept_ways_in;
    giBoxArrPoint3 cloud_points;
    giNormArr cloud_normals;
    qvHandle<qvPointCloud> cloud;
    qvLightSet lights;
    std::vector<std::unique_ptr<GLCanvas>> canvases;
    qvHandle<qvStructure> list_source;
    qvHandle<qvStructure> listed;
};

int runs() {
    const char* text = std::getenv("QVS_RANDOM_FRAME_RUNS");
    const int given = text ? std::atoi(text) : 0;
    return given > 0 ? given : default_runs;
}

class GLRandomFrames : public OpenLibrary {};

TEST_F(GLRandomFrames, EachFrameIsTheFrameThatAFreshRendererDrawsFromTheSameData) {
    // Mesa's rasteriser that compiles no shaders, when this process has not opened GL yet: each
    // fresh context of the compiling one builds every shader again, twenty times the drawing, and
    // so does a pick's selection, for every pick.
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    setenv("DRAW_USE_LLVM", "0", 0);
    const int count = runs();
    int frames = 0, differing_frames = 0;
    for (int run = 0; run < count; ++run) {
        Random random(unsigned(1000 + run));
        World world;
        for (int f = 0; f < frames_per_run; ++f) {
            if (chance(random, 0.3))
                world.random_edit(random);
            if (chance(random, 0.05))
                world.reopen(1 + pick(random, 2), chance(random, 0.5));
            if (chance(random, 0.1))
                world.random_pick(random);
            const Frame frame = world.random_frame(random);
            const CanvasPicture kept = world.draw_kept(frame);
            const CanvasPicture fresh = world.draw_fresh(frame);
            ++frames;
            const int differing = GLCanvas::differing(kept, fresh);
            if (differing != 0) {
                ++differing_frames;
                ADD_FAILURE() << "run " << run << ", frame " << f << ": " << differing
                              << " pixels differ; " << describe(frame);
                break;
            }
        }
    }
    std::cout << frames << " frames in " << count << " runs, " << differing_frames
              << " differing\n";
}

} // namespace
