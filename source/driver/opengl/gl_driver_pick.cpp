// Picking through GL's selection mode. GL records a hit for every primitive that reaches the clip
// volume, which the pick camera narrows to the aperture, and the name stack says which part of a
// block it was. Depths come as unsigned window depths over the whole 32-bit range.

#include <qvs/driver/opengl/gl_driver.h>

#include <qvs/base/index_double.h>
#include <qvs/driver/opengl/gl_utils.h>
#include <qvs/driver/window.h>
#include <qvs/platform/mesh/mesh_utils.h>
#include <qvs/render/camera.h>
#include <qvs/tblock/tri_utils.h>

#include "driver/opengl/gl_vertex_run.h"

#include <GL/glew.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <vector>

namespace {

/// At the bottom of the name stack of every first pick pass.
constexpr qvOGLPickName base_name = 0xFF00;
/// Marks the names of a block's range of triangles, and of a refined triangle.
constexpr qvOGLPickName block_name = 0xFF;
constexpr qvOGLPickName triangle_name = 0xFF0000;
constexpr double largest_depth = 4294967295.0;

/// Empties the name stack and starts it again from the base name.
void restart_names() {
    glInitNames();
    glPushName(base_name);
}

/// GL's count of the hits recorded: an overflowed buffer holds one at least.
int hits_of(GLint count) {
    return count < 0 ? 1 : count;
}

bool is_refined_triangle(const gsOGLPickHit& hit) {
    return hit.names.size() == 3 && hit.names[0] == block_name && hit.names[1] == triangle_name;
}

bool is_block_range(const gsOGLPickHit& hit) {
    return hit.names.size() == 4 && hit.names[1] == block_name;
}

} // namespace

void qvGLDriver::begin_selection() {
    const std::int64_t wanted = std::min<std::int64_t>(
        INT_MAX, std::max<std::int64_t>(1000, 2 * std::int64_t(the_max_pick_hits)));
    if (wanted > the_pick_buffer_size) {
        // A buffer too large to have leaves the old one, whose overflow counts as one hit.
        try {
            std::vector<unsigned int> larger(std::size_t(wanted), 0);
            the_pick_buffer.swap(larger);
            the_pick_buffer_size = int(wanted);
        } catch (const std::bad_alloc&) {
        }
    }
    glSelectBuffer(the_pick_buffer_size, the_pick_buffer.data());
    glRenderMode(GL_SELECT);
    restart_names();
}

void qvGLDriver::end_selection() {
    // Hits that no `picked` collected are dropped. A second pass enters selection at its first
    // `picked`, and must leave it as well, or the next frame would draw nothing.
    if (the_pick_mode == qvPICK_FIRST_TIME)
        glRenderMode(GL_SELECT);
    glRenderMode(GL_RENDER);
}

int qvGLDriver::picked(gsPickDetLineClip& line_clip, gsPickDetZRange& z_range,
                       intcoPageArr& indices) {
    line_clip.set_invalid();
    z_range.set_invalid();
    indices.clear();
    if (the_point_cloud_picked) {
        if (!the_point_cloud_line_clip.invalid()) {
            line_clip = the_point_cloud_line_clip;
            z_range = the_point_cloud_z_range;
        }
        the_point_cloud_picked = 0;
        return 1;
    }
    const GLint count = glRenderMode(GL_SELECT);
    if (count == 0) {
        restart_names();
        return 0;
    }
    gsOGLPickHitcoPageArr hits;
    extract_hits(the_pick_buffer.data(), the_pick_buffer_size, hits_of(count), hits);
    restart_names();
    if (hits.empty())
        return 0;
    qvOGLUtils::sort_by_z_near(hits);

    double near = 0;
    double far = 0;
    for (int i = 0; i < hits.size(); ++i) {
        const gsOGLPickHit& hit = hits[i];
        if (is_refined_triangle(hit))
            indices.append(int(hit.names[2]));
        const double hit_near = hit.z_range.get_near();
        const double hit_far = hit.z_range.get_far();
        near = i == 0 ? hit_near : std::max(near, hit_near);
        far = i == 0 ? hit_far : std::min(far, hit_far);
    }
    z_range = gsPickDetZRange(near, far);
    return 1;
}

void qvGLDriver::extract_hits(const unsigned int* buffer, int size, int hits,
                              gsOGLPickHitcoPageArr& out) {
    if (!buffer)
        return;
    std::int64_t at = 0;
    for (int i = 0; i < hits && at + 3 <= size; ++i) {
        const std::int64_t names = buffer[at];
        // A record cut short by an overflow ends the buffer.
        if (names > size - at - 3)
            break;
        if (names > 0) {
            const gsPickDetZRange range(-(buffer[at + 1] / largest_depth),
                                        -(buffer[at + 2] / largest_depth));
            out.append(gsOGLPickHit(
                std::vector<qvOGLPickName>(buffer + at + 3, buffer + at + 3 + names), range));
        }
        at += 3 + names;
    }
}

void qvOGLUtils::sort_by_z_near(gsOGLPickHitcoPageArr& hits) {
    std::vector<gsIndexDouble> order;
    order.reserve(std::size_t(hits.size()));
    for (int i = 0; i < hits.size(); ++i)
        order.emplace_back(i, hits[i].z_range.get_near());
    std::stable_sort(
        order.begin(), order.end(),
        [](const gsIndexDouble& a, const gsIndexDouble& b) { return a.compare(b) < 0; });
    gsOGLPickHitcoPageArr sorted;
    for (const gsIndexDouble& entry : order)
        sorted.append(hits[entry.index()]);
    hits = std::move(sorted);
}

void qvGLDriver::refine_mesh_pick(const giTriBlock& block, const unsigned int* buffer, int size) {
    const GLint count = glRenderMode(GL_SELECT);
    if (count == 0)
        return;
    gsOGLPickHitcoPageArr hits;
    extract_hits(buffer, size, hits_of(count), hits);
    const gsOGLPickHit* best = nullptr;
    for (int i = 0; i < hits.size(); ++i) {
        const gsOGLPickHit& hit = hits[i];
        // Depths lie in [-1, 0], so the farthest possible hit qualifies too.
        if (is_block_range(hit) && (best ? hit.z_range.get_near() > best->z_range.get_near()
                                         : hit.z_range.get_near() >= -1.0))
            best = &hit;
    }
    if (!best)
        return;

    const giTriArr* triangles = block.get<giTriNodes>();
    const giBoxArrPoint3* positions = block.get<giNodeXYZ>();
    if (!triangles || !positions)
        return;
    const pmTriMaskArr* masks = gsTriUtils::get_masks(block);
    const std::int64_t first = best->names[2];
    const std::int64_t last = std::min<std::int64_t>(best->names[3], triangles->size() - 1);
    glInitNames();
    glPushName(block_name);
    glPushName(triangle_name);
    glPushName(0);
    for (std::int64_t t = first; t <= last; ++t) {
        if (masks && masks->masked(int(t)))
            continue;
        const giTriangle& triangle = (*triangles)[int(t)];
        if (std::any_of(triangle.begin(), triangle.end(),
                        [&](int node) { return node < 0 || node >= positions->size(); }))
            continue;
        glLoadName(GLuint(t));
        qvOGLVertexRun::begin(GL_TRIANGLES, true);
        for (const int node : triangle) {
            const giPoint3& p = (*positions)[node];
            qvOGLVertexRun::vertex(p.x, p.y, p.z);
        }
        qvOGLVertexRun::end();
    }
}

void qvGLDriver::refine_block_pick(const giTriBlock& block) {
    if (the_pick_mode == qvPICK_FIRST_TIME && the_refine_picks)
        refine_mesh_pick(block, the_pick_buffer.data(), the_pick_buffer_size);
}

void qvGLDriver::set_pick_aperture(const qvCamera* view) {
    if (!the_pick_aperture || the_pick_aperture->type() != qvDC_PICK_APERTURE)
        return;
    const giBox2 aperture = static_cast<const gsDCPickAperture&>(*the_pick_aperture).dc_box();
    const giBox2 port = view->view_port_dc();
    giBox2 inside(std::max(aperture.min.x, port.min.x), std::max(aperture.min.y, port.min.y),
                  std::min(aperture.max.x, port.max.x), std::min(aperture.max.y, port.max.y));
    const bool misses = inside.max.x < inside.min.x || inside.max.y < inside.min.y;
    if (misses)
        inside = giBox2(0, 0, 1, 1);

    if (!pick_camera) {
        pick_camera = new qvCamera(utCOPY, *view);
        pick_camera->reference();
    } else {
        pick_camera->become(utCOPY, *view);
    }
    constexpr double least = 1e-5;
    if (inside.max.x - inside.min.x < least || inside.max.y - inside.min.y < least)
        inside = giBox2(inside.min.x, inside.min.y, inside.min.x + least, inside.min.y + least);

    // The narrowed window is given as it is: it already has the viewport's shape.
    pick_camera->same_aspect_ratio(0);
    pick_camera->view_port_dc(inside);
    const giBox2 window = view->view_window();
    if (std::abs(port.max.x - port.min.x) > least && std::abs(port.max.y - port.min.y) > least) {
        giBox2 narrowed;
        equivalence(port, inside, window, narrowed);
        pick_camera->view_window(narrowed);
    }
    if (!view->perspective()) {
        // A parallel projection runs from the reference point to the window's centre: both move
        // together, so that its direction stays.
        const auto moved = pick_camera->view_window().centre() - window.centre();
        const giPoint3 eye = view->proj_ref_point();
        pick_camera->proj_ref_point({eye.x + moved.x, eye.y + moved.y, eye.z});
    }

    // Only GL's projection and viewport narrow; the driver's reference to each camera stays.
    install_camera(pick_camera, the_camera);
    copy_camera = the_camera;
    if (misses) {
        // Nothing drawn through a camera is seen outside its viewport, so nothing is hit through
        // it: every vertex is put beyond the clip volume's side x = w.
        const GLdouble beyond[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(beyond);
        glMatrixMode(GL_MODELVIEW);
    }
}

void qvGLDriver::unset_pick_aperture() {
    if (!copy_camera)
        return;
    if (qvWindow::current() == the_widget_window)
        install_camera(copy_camera, pick_camera);
    copy_camera = nullptr;
}
