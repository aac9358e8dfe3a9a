/*
 * Builds the benchmark's scenes as networks of the library, draws or picks them, and reads frames
 * back. Each renderer gets the same size, light, camera and z-buffer from set_up() in its
 * constructor. The builders in the second half return a network, which goes to a renderer's
 * frame() or pick(); picture() then reads what was drawn. Order within a network matters, since an
 * attribute acts on what is added after it.
 */
#include "scenes.h"

#include <qvs/texture/point_cloud_acc.h>

#include <GL/gl.h>

#include <algorithm>

namespace {

// Shifts bind tighter than &, so green is (background_rgb >> 8) & 0xFF; 0x0000FF gives (0, 0, 1).
const gsColour background((background_rgb >> 16) / 255.0, (background_rgb >> 8 & 0xFF) / 255.0,
                          (background_rgb & 0xFF) / 255.0);

/// The pixels of the renderer's window; none if it cannot be read.
Picture picture_of(qvRenderer& renderer) {
    const std::unique_ptr<qvImage> image(renderer.read_image(utString("frame")));
    if (!image)
        return {};
    const auto& read = static_cast<const qvVellImage&>(*image);
    Picture picture;
    picture.reserve(std::size_t(read.width()) * std::size_t(read.height()));
    // The image's words hold red in the low byte and blue in the third.
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x) {
            // Red and blue change places and the top byte is dropped: 0x000080FF, red 255 and
            // green 128, becomes 0xFF8000.
            const auto word = std::uint32_t(read.get_row(y)[x]);
            picture.push_back((word & 0xFF) << 16 | (word & 0xFF00) | (word >> 16 & 0xFF));
        }
    return picture;
}

/// The view, the light and the hidden-surface method that every scene is drawn with.
void set_up(qvRenderer& renderer) {
    renderer.size(frame_side, frame_side);
    renderer.background_colour(background);
    renderer.set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    auto* lights = new qvLightSet;
    lights->add(new qvDirectionalLight(gsColour(1, 1, 1), giVector3(0.3, -0.3, -1.0)));
    renderer.set_lightset(lights, 1);
    qvCamera& camera = *renderer.camera(0);
    camera.reset_mapping();
    // Depths from 1 down to -1 are kept, which takes in the cloud's -0.5 to 0.5 and the parts
    // around z = 0.
    camera.front_back_plane(1, -1);
}

} // namespace

// Each member is built on the one before it, so the class must go on declaring them in this order.
// They are destroyed in reverse, so the handles let go before the canvas is destroyed.
LibraryGL::LibraryGL()
    : the_canvas(frame_side, frame_side, 1), the_window(&the_canvas, 1),
      the_widget(new qvWidgetWindow(&the_window)),
      the_renderer(new qvRenderer(the_widget.get(), qvGL_DRIVER)) {
    set_up(*the_renderer);
}

LibraryGL::~LibraryGL() = default;

void LibraryGL::frame(qvStructure* root) {
    the_renderer->erase(qvERASE_ZBUFFER);
    the_renderer->render_network(root);
    // glFinish acts on the current context, so the canvas is made current for it; without the
    // wait, frame() could return with drawing still queued.
    the_canvas.make_current();
    glFinish();
    the_canvas.done_current();
}

Picture LibraryGL::picture() {
    return picture_of(*the_renderer);
}

LibraryImage::LibraryImage()
    : the_window(new qvTestWindow), the_renderer(new qvRenderer(the_window.get(), qvIMAGE_DRIVER)) {
    set_up(*the_renderer);
}

void LibraryImage::frame(qvStructure* root) {
    the_renderer->erase(qvERASE_ZBUFFER);
    the_renderer->render_network(root);
}

Picture LibraryImage::picture() {
    return picture_of(*the_renderer);
}

LibraryPicker::LibraryPicker()
    : the_window(new qvTestWindow), the_renderer(new qvRenderer(the_window.get(), qvIMAGE_DRIVER)) {
    set_up(*the_renderer);
    the_renderer->set_use_software_picking(1);
    the_renderer->everything_pickable(1);
}

int LibraryPicker::pick(qvStructure* root, const giPoint2& where) {
    int count = 0;
    qvPickStatus status = qvNO_PICK;
    qvPickMoreStatus more = qvNO_MORE_HITS;
    const std::unique_ptr<qvPickPathList> paths(the_renderer->pick_all(
        root, qvPICK_ALL, gsDCPickAperture(where, 5.0), 1000, &count, &status, &more));
    // Any other status gives 0, so a miss and a failed pick look alike to the caller.
    return status == qvOK_PICK ? count : 0;
}

qvHandle<qvClientStructure> mesh_network(giTriBlock* mesh) {
    qvHandle<qvClientStructure> root = lit_root();
    root->add_last(new qvSurfColour(1.0, 0.5, 0.0));
    auto* block = new qvTriangleBlock(mesh, 1);
    // This permits a list for the block; LibraryGL::lists() sets the renderer's own switch.
    block->enable_ogl_displist(1);
    root->add_last(block);
    return root;
}

namespace {

/// A structure that places what follows at the centre and gives it the colour.
qvClientStructure* placed_at(const giPoint3& c, const gsColour& colour) {
    auto* placed = new qvClientStructure;
    placed->add_last(
        new qvLocalTransform(giXform3(giXformTranslate, c.x, c.y, c.z), qvXFORM_PRE_CONCATENATE));
    placed->add_last(new qvSurfColour(colour));
    return placed;
}

} // namespace

qvHandle<qvClientStructure> assembly_network(int columns, int rows, bool zones) {
    qvHandle<qvClientStructure> root = lit_root();
    auto* part = new qvClientStructure;
    auto* block =
        new qvTriangleBlock(new giTriBlock(torus(part_big_radius, part_tube_radius, 6, 4)), 1);
    block->enable_ogl_displist(1);
    part->add_last(block);
    // The torus reaches 0.003 + 0.0015 = 0.0045 from its centre in x and y but only 0.0015 in z,
    // so the zone box below fits it closely.
    const double reach = part_big_radius + part_tube_radius;
    const std::vector<giPoint3> centres = part_centres(columns, rows);
    for (std::size_t k = 0; k < centres.size(); ++k) {
        const giPoint3& c = centres[k];
        qvClientStructure* placed = placed_at(c, part_colour(int(k), columns, rows));
        // Every placed structure calls the same part, so the mesh exists once however large the
        // grid is.
        placed->add_last(new qvStructureCall(part));
        if (zones)
            placed->zone(giBox3(c.x - reach, c.y - reach, c.z - part_tube_radius, c.x + reach,
                                c.y + reach, c.z + part_tube_radius));
        root->add_last(new qvStructureCall(placed));
    }
    return root;
}

qvHandle<qvClientStructure> flat_parts_network(const std::vector<giTriBlock>& shapes,
                                               std::span<const giPoint3> centres) {
    qvHandle<qvClientStructure> root = lit_root();
    root->add_last(new qvShadingMethod(qvFLAT_SHADING));
    // There must be at least as many centres as shapes, in the row-by-row order that part_colour()
    // assumes for k.
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        qvClientStructure* part =
            placed_at(centres[k], part_colour(int(k), flat_part_columns, flat_part_rows));
        // The block is given a copy, since the shapes stay the caller's.
        part->add_last(new qvTriangleBlock(new giTriBlock(shapes[k]), 1));
        root->add_last(new qvStructureCall(part));
    }
    return root;
}

qvHandle<qvClientStructure> lines_network(const std::vector<std::vector<giPoint3>>& lines) {
    qvHandle<qvClientStructure> root(new qvClientStructure);
    root->add_last(new qvLineColour(1.0, 1.0, 0.0));
    for (const std::vector<giPoint3>& line : lines)
        root->add_last(new qvPolyline(new csPolyline3(std::span<const giPoint3>(line)), 1));
    return root;
}

qvHandle<qvClientStructure> cloud_network(const Cloud& cloud) {
    qvHandle<qvClientStructure> root(new qvClientStructure);
    // Points of one pixel each, as plain GL draws them.
    root->add_last(new qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    // The addresses of the cloud's arrays are passed, hence the need for it to outlive the
    // network.
    root->add_last(new qvPointCloud(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
        0, &cloud.points, nullptr, &cloud.colours, nullptr, {}, gsRGB(255, 255, 0), 65536))));
    return root;
}
