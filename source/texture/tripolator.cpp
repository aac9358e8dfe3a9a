/*
 * Maps points in xy to the uv parameters of a triangle block, using an image in which the colour
 * of each pixel codes the triangle drawn there. init() scales the block's nodes to the unit
 * square, and make_image() draws them off screen and must run before the look-ups find anything. A
 * look-up normalises its point the same way, reads a triangle index near its pixel and
 * interpolates the uv of the corners with barycentric weights. White means no triangle, both as
 * background and as the fill of an image that could not be drawn. With diagnostics on,
 * find_nearest() records its look-ups for diagnostic_image() to mark.
 */
#include <qvs/texture/tripolator.h>

#include <qvs/driver/driver.h>
#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/window.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/geometry/line.h>
#include <qvs/platform/geometry/plane.h>
#include <qvs/platform/utility/report.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/platform/window/gl_window.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view.h>
#include <qvs/tblock/triangle_block.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

constexpr double tiny = 1e-5;

/// The renderer, and the windows under it, that interpolators keep between images of one size.
struct CachedRenderer {
    qvRenderer* renderer = nullptr;
    qvWidgetWindow* window = nullptr;
    jxWindowDIB* surface = nullptr;

    // Lets go in the reverse order of construction, since the renderer draws into the window and
    // the window is built on the surface. The reset to nulls makes a second call harmless.
    void release() {
        if (renderer)
            renderer->unreference();
        if (window)
            window->unreference();
        delete surface;
        *this = {};
    }
};

CachedRenderer& cached_renderer() {
    static CachedRenderer cache;
    return cache;
}

/// An off-screen renderer drawing through OpenGL, or nothing with the error code of the failure.
CachedRenderer new_gl_renderer(int width, int height) {
    jxDIBStatus status = jxDIB_FAILED;
    CachedRenderer made;
    made.surface = new jxWindowDIB(width, height, jxDIB_DEPTH_DEFAULT, status);
    if (status != jxDIB_OK) {
        made.release();
        return made;
    }
    made.window = new qvWidgetWindow(made.surface);
    made.window->reference();
    made.renderer = new qvRenderer(made.window, qvGL_DRIVER);
    made.renderer->reference();
    const qvDriver* driver = made.renderer->driver(0);
    // The renderer falls back on a plain driver when it cannot make a GL one; that one cannot
    // draw the indices.
    if (!driver || driver->type() != qvGL_DRIVER) {
        made.release();
        return made;
    }
    made.renderer->size(width, height);
    return made;
}

void report_no_window(int line) {
    qkError::error(__FILE__, line, errno, qkSYSTEM_ERROR, 0);
}

/// The triangle index that the pixel's colour codes, by the OpenGL driver's index colours, or -1
/// for a colour that codes none.
int decode_index(const qvVellImage& image, const gsPoint2i& pixel) {
    unsigned char rgb[3];
    image.get_pixel_unsigned(pixel.x, pixel.y, rgb);
    // The block number is dropped because the scene holds a single triangle block.
    int block = 0, triangle = 0;
    return qvGLDriver::rgb_to_indexes(rgb, block, triangle) ? triangle : -1;
}

giPoint2 clipped(const giPoint2& p, const giBox2& box) {
    // std::clamp requires its lower bound not to exceed the upper one, which an empty box does not
    // promise.
    if (box.empty())
        return p;
    return {std::clamp(p.x, box.min.x, box.max.x), std::clamp(p.y, box.min.y, box.max.y)};
}

} // namespace

void gsTripTrace::get_box(gsPoint2i& min, gsPoint2i& max) const {
    // An empty trace leaves min above max. Taking the minimum with 0 and the maximum with the
    // image's last pixel, as diagnostic_image() does, then yields the image's own bounds.
    min = {INT32_MAX, INT32_MAX};
    max = {INT32_MIN, INT32_MIN};
    for (int i = 0; i < the_points.size(); ++i) {
        const gsPoint2i& p = the_points[i].start();
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

qvTripolator::qvTripolator(giTriBlock* block, int n) : qvTripolator(block, 0.0, n) {}

qvTripolator::qvTripolator(giTriBlock* block, double tolerance, int n) {
    init(block, tolerance, n);
}

qvTripolator::~qvTripolator() = default;

// Keeps the block and rewrites its node positions in place, so after this call they are no longer
// in the caller's units. Dropping the image makes look-ups find nothing until make_image() has
// run.
void qvTripolator::init(giTriBlock* block, double tolerance, int n) {
    the_image_size = n;
    the_tri_block.reset(block);
    the_image = nullptr;
    the_utest_renderer = nullptr;
    the_triangles = nullptr;
    the_parameters = nullptr;
    the_positions = nullptr;
    the_diagnostics = 0;
    if (!block)
        return;

    const giBox3 xyz = block->nodes().get_box();
    const giBoxArrPoint2* parameters = block->get<giNodeTU>();
    the_uv_box = parameters ? parameters->get_box() : giBox2();

    the_hit_radius = 10;
    if (tolerance > tiny && n > 0) {
        // Turns the tolerance, given in parameter units, into a search radius in pixels. With a uv
        // box of 100 by 100 and n = 100, a pixel is 1 wide, so a tolerance of 4 gives 4 / 1 * 1.5
        // = 6 pixels.
        const double pixel = std::min(the_uv_box.width() / n, the_uv_box.height() / n);
        if (pixel > tiny)
            the_hit_radius = ut_saturate(tolerance / pixel * 1.5);
    }

    if (!xyz.empty()) {
        the_x_origin = xyz.min.x;
        the_y_origin = xyz.min.y;
        the_x_extent = xyz.max.x - xyz.min.x;
        the_y_extent = xyz.max.y - xyz.min.y;
    }
    // A flat extent would make the scaling divide by almost zero. The negated test replaces a NaN
    // extent as well.
    if (!(the_x_extent >= tiny))
        the_x_extent = 1.0;
    if (!(the_y_extent >= tiny))
        the_y_extent = 1.0;
    if (giBoxArrPoint3* positions = block->get<giNodeXYZ>()) {
        positions->change_in_place([this](std::span<giPoint3> all) {
            for (giPoint3& p : all)
                p = {(p.x - the_x_origin) / the_x_extent, (p.y - the_y_origin) / the_y_extent, p.z};
        });
    }
}

giBox2 qvTripolator::xyz_box() const {
    return {the_x_origin, the_y_origin, the_x_origin + the_x_extent, the_y_origin + the_y_extent};
}

void qvTripolator::set_utest_renderer(qvRenderer* renderer) {
    the_utest_renderer = renderer;
    if (renderer)
        the_image_size = std::max(ut_saturate(renderer->width()), ut_saturate(renderer->height()));
}

void qvTripolator::delete_cached_renderer() {
    cached_renderer().release();
}

// Draws the index image once and returns the same one afterwards. The renderer is the one set for
// tests, else the cached one if its size fits, else a new one, which is then kept in the cache for
// the next interpolator.
qvVellImage* qvTripolator::make_image() {
    if (the_image)
        return the_image.get();
    const int n = the_image_size;
    qvRenderer* renderer = the_utest_renderer;
    CachedRenderer& cache = cached_renderer();
    bool made_here = false;
    CachedRenderer made;
    if (!renderer && cache.renderer) {
        if (ut_saturate(cache.renderer->width() + 0.5) == n &&
            ut_saturate(cache.renderer->height() + 0.5) == n)
            renderer = cache.renderer;
        else
            cache.release();
    }
    if (!renderer) {
        made = new_gl_renderer(n, n);
        if (!made.renderer) {
            // Look-ups then find nothing covered, instead of reading pixels never drawn.
            report_no_window(__LINE__);
            auto* failed = new qvVellImage("jxWindowDIB failed", n, n);
            failed->set_all(gsColour(1, 1, 1));
            use_image(failed);
            return failed;
        }
        renderer = made.renderer;
        made_here = true;
    }
    make_image_on_renderer(renderer);
    if (made_here) {
        if (!cache.renderer)
            cache = made;
        else
            made.release();
    }
    // Drawing ran but no usable image was read back; a white one lets look-ups end normally with
    // nothing found.
    if (!the_image) {
        auto* failed = new qvVellImage("Triangle indeces", n, n);
        failed->set_all(gsColour(1, 1, 1));
        use_image(failed);
    }
    return the_image.get();
}

void qvTripolator::make_image_on_renderer(qvRenderer* renderer) {
    const qvHLHSRMode saved_mode = renderer->hlhsr_mode();
    renderer->set_hlhsr_mode(qvHL_HSR_ZBUFFER);
    // The shorter side is used for both directions, so the picture is square and fits into the
    // renderer.
    const int s =
        std::max(0, std::min(ut_saturate(renderer->width()), ut_saturate(renderer->height())));

    qvHandle<qvView> view(new qvView(renderer, nullptr));
    view->view_port_dc({0, 0, s - 1.0, s - 1.0});
    auto* root = new qvClientStructure;
    view->root(root);
    qvDrawQuality quality;
    quality.triangle_block_rendering(qvUSE_HARDWARE_TRIANGLE_BLOCK);
    root->add(quality);
    // Colours must reach the pixels unchanged to be decoded as indices, so normals and reflection,
    // which would shade them, are switched off.
    root->add(qvTriangleBlockShading(qvDO_NOT_USE_NORMAL_DATA, qvUseColourData(2)));
    root->add(qvReflectionModel(qvREFLECTION_NONE));
    root->add(new qvTriangleBlock(the_tri_block.get(), 0));

    const giBox3 box = the_tri_block->nodes().get_box();
    const double zmin = box.empty() ? 0 : box.min.z, zmax = box.empty() ? 0 : box.max.z;
    // x and y run from 0 to 1 because init() normalised the nodes. One unit of extra depth on
    // either side gives a flat block a box with volume and keeps its outermost triangles off the
    // clipping planes.
    const giBox3 view_box(0, 0, zmin - 1, 1, 1, zmax + 1);
    view->view_bounding_box(view_box, qvBOUNDING_VIEW_BOX);
    view->clip_bounding_box(view_box, qvBOUNDING_VIEW_BOX);

    // covered() relies on this white to tell background from triangles.
    view->background_colour(gsColour(1, 1, 1));
    renderer->select_buffer(qvBUFFER_BACK);
    view->erase(qvERASE_ZBUFFER);
    view->render_network();
    renderer->swap_buffers(qvERASE_BACK_BUFFER);
    renderer->select_buffer(qvBUFFER_FRONT);

    renderer->begin_read_image();
    qvImage* image =
        renderer->read_image(qvVELL_IMAGE, "Triangle indeces", 0, 0, s, s, qvSET_ALPHA, 255);
    renderer->end_read_image();
    // The type is checked before the downcast; an image of another type goes into a temporary
    // handle that disposes of it.
    if (image && image->type() == qvVELL_IMAGE)
        use_image(static_cast<qvVellImage*>(image));
    else if (image)
        qvHandle<qvImage> discard(image);

    view = nullptr;
    renderer->set_hlhsr_mode(saved_mode);
}

void qvTripolator::use_image(qvVellImage* image) {
    // These are plain pointers into the_tri_block and hold only as long as that block and its
    // arrays stay in place.
    the_triangles = &the_tri_block->triangles();
    the_parameters = the_tri_block->get<giNodeTU>();
    the_positions = &the_tri_block->nodes();
    the_image = image;
}

// Applies the same shift and scale as init() did to the nodes, so that point and triangles share
// one coordinate system.
giPoint2 qvTripolator::normalised(const giPoint2& p) const {
    return {(p.x - the_x_origin) / the_x_extent, (p.y - the_y_origin) / the_y_extent};
}

gsPoint2i qvTripolator::start_pixel(const giPoint2& q) const {
    const int w = the_image ? the_image->width() : 0, h = the_image ? the_image->height() : 0;
    // The maximum edges belong to the last pixel, not to one beyond the image.
    const auto pixel = [](double fraction, int size) {
        // With 100 pixels, 0.25 falls on pixel 25 and 1.0 on pixel 99. Fractions outside 0 to 1
        // are not clamped, so the result can lie off the image and callers have to allow for it.
        const int i = ut_saturate(size * fraction);
        return fraction == 1.0 && size > 0 ? size - 1 : i;
    };
    return {pixel(q.x, w), pixel(q.y, h)};
}

bool qvTripolator::covered(const gsPoint2i& pixel) const {
    // A pixel off the image counts as uncovered, so rings may run over the border without a test
    // of their own.
    if (!the_image || pixel.invalid() || pixel.x < 0 || pixel.y < 0 ||
        pixel.x >= the_image->width() || pixel.y >= the_image->height())
        return false;
    double rgb[3];
    the_image->get_pixel(pixel.x, pixel.y, rgb);
    return !(std::abs(rgb[0] - 1) < tiny && std::abs(rgb[1] - 1) < tiny &&
             std::abs(rgb[2] - 1) < tiny);
}

int qvTripolator::triangle_at(const gsPoint2i& pixel) const {
    const int t = decode_index(*the_image, pixel);
    // The range check keeps a decoded number that is no index of this block from being used on the
    // triangle array.
    return the_triangles && t >= 0 && t < the_triangles->size() ? t : -1;
}

void qvTripolator::evaluate_bcc_tri(const giPoint2& p, int tri, int mode, giBarycentricCoords& bcc,
                                    int& outside) const {
    outside = 0;
    const giTriangle& corners = (*the_triangles)[tri];
    const giBoxArrPoint3& nodes = *the_positions;
    // p has to be normalised already, since the nodes are.
    giTriEvaluator::evaluate_bcc_xy(nodes[corners[0]].xy(), nodes[corners[1]].xy(),
                                    nodes[corners[2]].xy(), p, mode, bcc, outside);
}

giPoint2 qvTripolator::interpolate_uv_bcc(int tri, const giBarycentricCoords& bcc) const {
    if (!the_parameters)
        return {};
    const giTriangle& corners = (*the_triangles)[tri];
    const giBoxArrPoint2& uv = *the_parameters;
    // For a point outside the triangle the weights can extrapolate beyond the corners' parameters;
    // clipping keeps the result within the block's uv box.
    return clipped(
        giTriEvaluator::interpolate_point2_bcc(uv[corners[0]], uv[corners[1]], uv[corners[2]], bcc),
        the_uv_box);
}

// The result is in the normalised system of the nodes, not in the units of xyz_box().
giPoint2 qvTripolator::interpolate_xy_bcc(int tri, const giBarycentricCoords& bcc) const {
    const giTriangle& corners = (*the_triangles)[tri];
    const giBoxArrPoint3& nodes = *the_positions;
    return giTriEvaluator::interpolate_point2_bcc(nodes[corners[0]].xy(), nodes[corners[1]].xy(),
                                                  nodes[corners[2]].xy(), bcc);
}

// Appends the 8r pixels of the square at distance r, for r of at least 1: 8 for r = 1, 16 for r =
// 2. The rows include the corners and the columns leave them out, so no pixel comes twice. The
// vector is not cleared first.
void qvTripolator::get_pixel_ring(int x, int y, int r, std::vector<gsPoint2i>& ring) {
    for (int i = x - r; i <= x + r; ++i) {
        ring.emplace_back(i, y - r);
        ring.emplace_back(i, y + r);
    }
    for (int j = y - r + 1; j <= y + r - 1; ++j) {
        ring.emplace_back(x - r, j);
        ring.emplace_back(x + r, j);
    }
}

// A pixel names just one triangle, while a point near an edge may lie in its neighbour. So the
// start pixel and three rings, 1 + 8 + 16 + 24 = 49 candidates, are tried from the inside out, and
// a triangle counts only if the weights put q inside it. bcc is meaningful only when the result is
// not -1.
int qvTripolator::triangle_holding(const giPoint2& q, giBarycentricCoords& bcc) const {
    const gsPoint2i start = start_pixel(q);
    std::vector<gsPoint2i> candidates{start};
    for (int r = 1; r <= 3; ++r)
        get_pixel_ring(start.x, start.y, r, candidates);
    bool any_covered = false;
    int outside = 0;
    for (const gsPoint2i& pixel : candidates) {
        if (!covered(pixel))
            continue;
        any_covered = true;
        const int t = triangle_at(pixel);
        if (t < 0)
            continue;
        evaluate_bcc_tri(q, t, 0, bcc, outside);
        if (!outside)
            return t;
    }
    // With nothing drawn nearby the point is taken to be off the surface, which spares the scan
    // over all triangles.
    if (!any_covered)
        return -1;
    // A triangle too thin to own a pixel never shows in the image, so close to the surface each
    // one is tested directly.
    for (int t = 0; t < the_triangles->size(); ++t) {
        evaluate_bcc_tri(q, t, 0, bcc, outside);
        if (!outside)
            return t;
    }
    return -1;
}

giPoint2 qvTripolator::interpolate(const giPoint2& p) const {
    if (!the_image || !the_triangles)
        return {};
    const giPoint2 q = normalised(p);
    const gsPoint2i start = start_pixel(q);
    // Unlike find_nearest(), points off the image are refused here, not moved to the closest
    // triangle.
    if (start.x < 0 || start.y < 0 || start.x >= the_image->width() ||
        start.y >= the_image->height())
        return {};
    giBarycentricCoords bcc;
    const int t = triangle_holding(q, bcc);
    return t < 0 ? giPoint2() : interpolate_uv_bcc(t, bcc);
}

void qvTripolator::find_nearest(const giPoint2& p, giPoint2& xy, giPoint2& uv) const {
    xy = p;
    // This mark stays in place on each path that finds no triangle, so callers test uv.x.
    uv.x = -DBL_MAX;
    const giPoint2 q = normalised(p);
    gsTriPoint trace(start_pixel(q));
    // Called before each return, so that with diagnostics on a look-up leaves exactly one entry.
    const auto finish = [&] {
        if (the_diagnostics)
            the_trace.add(trace);
    };
    // A point without a place has no nearest triangle.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        finish();
        return;
    }
    if (!the_image || !the_triangles || the_triangles->size() == 0) {
        trace.landed();
        finish();
        return;
    }
    gsPoint2i chosen = trace.start();
    if (covered(chosen)) {
        trace.landed();
    } else {
        std::vector<gsPoint2i> ring, shores;
        int rings_with_shore = 0;
        for (int r = 1;; ++r) {
            ring.clear();
            get_pixel_ring(chosen.x, chosen.y, r, ring);
            bool any = false;
            for (const gsPoint2i& pixel : ring) {
                if (covered(pixel)) {
                    shores.push_back(pixel);
                    any = true;
                }
            }
            rings_with_shore += any;
            // The first ring with a covered pixel need not hold the nearest one, as rings are
            // square: the corner (3,3) of ring 3 is 4.24 away, but (4,0) of ring 4 only 4. The
            // search therefore goes on until four rings have hits or the radius is reached. Ring 1
            // is searched whatever the radius.
            if (r + 1 > the_hit_radius || rings_with_shore >= 4)
                break;
        }
        if (shores.empty()) {
            finish();
            return;
        }
        const gsPoint2i start = chosen;
        const auto distance = [&](const gsPoint2i& a) {
            // Squares order the pixels just as distances do, and the conversion to double avoids
            // integer overflow. On a tie min_element keeps the first, which comes from the inner
            // ring.
            const double dx = double(a.x) - start.x, dy = double(a.y) - start.y;
            return dx * dx + dy * dy;
        };
        chosen = *std::min_element(
            shores.begin(), shores.end(),
            [&](const gsPoint2i& a, const gsPoint2i& b) { return distance(a) < distance(b); });
        trace.swam_to_shore(chosen);
    }
    const int t = triangle_at(chosen);
    if (t >= 0) {
        giBarycentricCoords bcc;
        int outside = 0;
        // The weights are taken at q itself, not at the shore pixel. outside is ignored because q
        // may well lie beyond the triangle; interpolate_uv_bcc() clips what comes out.
        evaluate_bcc_tri(q, t, 0, bcc, outside);
        uv = interpolate_uv_bcc(t, bcc);
    }
    finish();
}

giPoint2 qvTripolator::interpolate_nearest(const giPoint2& p) const {
    giPoint2 xy, uv;
    find_nearest(p, xy, uv);
    return uv;
}

// Gives the height z of the triangle's plane at (x, y). Nothing checks that (x, y) lies within the
// corners, so the plane is continued beyond them.
double qvTripolator::intersect(const giPoint3 p[3], double x, double y) {
    const giVector3 e[3] = {p[1] - p[0], p[2] - p[1], p[0] - p[2]};
    bool degenerate[3];
    int count = 0;
    for (int k = 0; k < 3; ++k)
        count += degenerate[k] = e[k].length() < tiny;
    // Two edges without length mean that the three corners practically coincide.
    if (count >= 2)
        return p[0].z;
    if (count == 1) {
        // With one edge collapsed the triangle is a segment; a and b are its two distinct ends,
        // whichever edge is missing.
        const giPoint3 a = degenerate[0] ? p[2] : degenerate[1] ? p[0] : p[1];
        const giPoint3 b = degenerate[0] ? p[0] : degenerate[1] ? p[1] : p[0];
        // The point of the segment nearest the vertical line through (x, y).
        const giVector3 along = b - a;
        const double flat = along.x * along.x + along.y * along.y;
        if (flat < tiny * tiny)
            return p[0].z;
        // For a = (0,0,0), b = (2,0,4) and the point (0.5, 3), s is 0.5 * 2 / 4 = 0.25 and the
        // height 4 * 0.25 = 1. The clamp holds points past an end at that end.
        const double s = std::clamp(((x - a.x) * along.x + (y - a.y) * along.y) / flat, 0.0, 1.0);
        return a.z + along.z * s;
    }
    const giVector3 normal = cross(e[0], e[1]);
    // Corners in a line have no usable normal, and a nearly vertical plane has no single height at
    // (x, y) and would divide by almost zero. The first corner's z stands in for both.
    if (!(normal.length() > tiny) || std::abs(normal.z) < tiny * normal.length())
        return p[0].z;
    // The plane n . (q - p0) = 0 at q = (x, y, z).
    return p[0].z - (normal.x * (x - p[0].x) + normal.y * (y - p[0].y)) / normal.z;
}

qvVellImage* qvTripolator::diagnostic_image() const {
    // The image is made on demand, which changes the object although the method is const.
    const qvVellImage* index = const_cast<qvTripolator*>(this)->make_image();
    const int w = index->width(), h = index->height();
    gsPoint2i low, high;
    the_trace.get_box(low, high);
    const int x0 = std::min(0, low.x), y0 = std::min(0, low.y);
    const int x1 = std::max(w - 1, high.x), y1 = std::max(h - 1, high.y);
    // Points looked up left of or below pixel 0 widen the picture and shift the index image. With
    // low.x = -5, high.x = 50 and 100 pixels, ox is 5 and the width 105, so pixel -5 lands in
    // column 0.
    const int ox = low.x < 0 ? -low.x : 0, oy = low.y < 0 ? -low.y : 0;
    const int width = x1 - x0 + 1, height = y1 - y0 + 1;

    // The size depends on the trace, so this renderer is released after reading and never enters
    // the cache.
    CachedRenderer made = new_gl_renderer(width, height);
    if (!made.renderer) {
        report_no_window(__LINE__);
        return nullptr;
    }
    qvRenderer& renderer = *made.renderer;
    renderer.background_colour(gsColour(254 / 255.0, 137 / 255.0, 42 / 255.0));
    renderer.erase(qvERASE_ZBUFFER);
    renderer.begin_write_image();
    renderer.write_image(index, ox, oy, 1);
    renderer.end_write_image();
    renderer.begin_read_image();
    qvImage* read = renderer.read_image(qvVELL_IMAGE, "qvTripolator diagnostic.", 0, 0, width,
                                        height, qvSET_ALPHA, 255);
    renderer.end_read_image();
    made.release();
    if (!read || read->type() != qvVELL_IMAGE) {
        qvHandle<qvImage> discard(read);
        return nullptr;
    }
    auto* image = static_cast<qvVellImage*>(read);
    const auto mark = [&](const gsPoint2i& pixel, const gsColour& colour) {
        const int x = pixel.x + ox, y = pixel.y + oy;
        if (!pixel.invalid() && x >= 0 && y >= 0 && x < width && y < height)
            image->set_pixel(x, y, colour);
    };
    const coPageArr<gsTriPoint>& points = the_trace.iterator();
    for (int i = 0; i < points.size(); ++i) {
        const gsTriPoint& point = points[i];
        // Green marks a start that met a triangle at once and red one that found none. A start
        // moved to a neighbouring pixel is magenta, and the pixel it reached is yellow.
        switch (point.state()) {
        case gsTriPoint::landed_state:
            mark(point.start(), gsColour(0, 1, 0));
            break;
        case gsTriPoint::created_state:
            mark(point.start(), gsColour(1, 0, 0));
            break;
        case gsTriPoint::swum_state:
            mark(point.start(), gsColour(1, 0, 1));
            mark(point.shore(), gsColour(1, 1, 0));
            break;
        }
    }
    return image;
}
