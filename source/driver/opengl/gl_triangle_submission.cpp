#include "driver/opengl/gl_triangle_submission.h"

#include "driver/opengl/gl_primitive_iterator.h"
#include "driver/opengl/gl_texture_units.h"

#include <qvs/driver/opengl/gl_driver.h>
#include <qvs/driver/opengl/gl_utils.h>

#include <GL/glew.h>

#include <algorithm>

namespace {

void vertex(const giPoint3& p) {
    glVertex3f(GLfloat(p.x), GLfloat(p.y), GLfloat(p.z));
}

void normal(const giVector3& n) {
    glNormal3f(GLfloat(n.x), GLfloat(n.y), GLfloat(n.z));
}

/// Ends the list being compiled, if any, whatever way the submission leaves.
class ScopedListEnd {
public:
    explicit ScopedListEnd(unsigned int& list) : the_list(list) {}
    ScopedListEnd(const ScopedListEnd&) = delete;
    ScopedListEnd& operator=(const ScopedListEnd&) = delete;
    ~ScopedListEnd() {
        if (the_list)
            glEndList();
        the_list = 0;
    }

private:
    unsigned int& the_list;
};

} // namespace

qvOGLTriColDrawer::qvOGLTriColDrawer(int combine, double brightness, double transmission)
    : the_combine(combine), the_alpha(1.0 - std::clamp(transmission, 0.0, 1.0)),
      the_brightness(brightness) {}

void qvOGLTriColDrawer::draw(const giColour& c) const {
    if (!the_combine) {
        // The geometry's colours keep transparency in their fourth byte.
        glColor4ub(c.r, c.g, c.b, GLubyte(255 - c.a));
        return;
    }
    const double k = the_brightness / 255.0;
    glColor4f(GLfloat(c.r * k), GLfloat(c.g * k), GLfloat(c.b * k), GLfloat(the_alpha));
}

qvOGLTriangleSubmission::qvOGLTriangleSubmission(const qvOGLTriangleData& data,
                                                 const qvOGLTriColDrawer& drawer,
                                                 const Limits& limits, intcoDList* names,
                                                 int block_number)
    : the_data(data), the_drawer(drawer), the_limits(limits), the_names(names),
      the_block_number(block_number) {}

void qvOGLTriangleSubmission::submit() {
    const ScopedListEnd list_end(the_open_list);
    if (the_data.normal_source == qvNORMALS_OF_NODES)
        submit_strips_and_runs();
    else if (the_data.colour_source == qvCOLOURS_OF_INDICES)
        submit_index_colours();
    else
        submit_flat();
}

void qvOGLTriangleSubmission::submit_strips_and_runs() {
    // A strip would draw the triangles that a mask leaves out, so a masked block has none.
    bool any_masked = false;
    if (the_data.masks)
        any_masked = std::find(the_data.masks->begin(), the_data.masks->end(), true) !=
                     the_data.masks->end();
    qvOGLPrimitiveIterator primitives(the_data.triangles, 0, the_data.tri_colours,
                                      the_data.strips_allowed && !any_masked,
                                      the_limits.max_tris_per_prim, the_limits.min_strip_length);
    while (++primitives) {
        int first = 0;
        int last = 0;
        primitives.prim_range(first, last);
        const int n = last - first + 1;
        check_displist_size(n);
        pick_names(first, last);
        colour_primitive(first);
        if (primitives.is_strip()) {
            if (the_data.tri_colours)
                the_drawer.draw((*the_data.tri_colours)[first]);
            shade_triangle_strip(primitives.strip_vertices(), n + 2);
            the_compiled_strip = the_compiled_strip || the_names;
        } else {
            shade_triangles(first, last);
        }
    }
}

void qvOGLTriangleSubmission::submit_index_colours() {
    const int count = the_data.triangles->size();
    int last = 0;
    for (int first = 0; qvOGLUtils::next_n_tris(count, first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        check_displist_size(last - first + 1);
        pick_names(first, last);
        shade_tris_index_colours(first, last);
    }
}

void qvOGLTriangleSubmission::submit_flat() {
    const int count = the_data.triangles->size();
    gsQuantizedVectors3IT normals;
    const bool with_normals =
        the_data.normal_source == qvNORMALS_OF_TRIANGLES && the_data.tri_normals;
    if (with_normals)
        normals = the_data.tri_normals->iterator();
    int last = 0;
    for (int first = 0; qvOGLUtils::next_n_tris(count, first, last, the_limits.max_tris_per_prim);
         first = last + 1) {
        check_displist_size(last - first + 1);
        pick_names(first, last);
        colour_primitive(first);
        shade_triangles_flat(with_normals ? &normals : nullptr, first, last);
    }
}

void qvOGLTriangleSubmission::check_displist_size(int n) {
    if (!the_names)
        return;
    if (the_list_count + n > the_limits.max_tris_per_displist) {
        if (the_open_list)
            glEndList();
        the_open_list = 0;
        the_list_count = 0;
    }
    the_list_count += n;
    if (!the_open_list) {
        the_open_list = glGenLists(1);
        the_names->push_back(int(the_open_list));
        glNewList(the_open_list, GL_COMPILE);
    }
}

void qvOGLTriangleSubmission::pick_names(int first, int last) const {
    if (first == 0) {
        glPushName(255);
        glPushName(0);
    } else {
        glPopName();
        glLoadName(GLuint(first));
    }
    glPushName(GLuint(last));
}

void qvOGLTriangleSubmission::colour_primitive(int first) {
    if (!the_limits.colour_prims)
        return;
    gsRGB colour(255, 0, 0);
    if (first == 0) {
        the_prim_colours.emplace(0);
        the_prim_colours->add(colour);
    } else {
        colour = the_prim_colours->generate();
    }
    glColor3d(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
}

void qvOGLTriangleSubmission::node_colour(int node) const {
    const gsRGBColour& c = (*the_data.node_colours)[node];
    glColor3f(GLfloat(c.red()), GLfloat(c.green()), GLfloat(c.blue()));
}

void qvOGLTriangleSubmission::normal_and_position(int node) const {
    normal((*the_data.normals)[node]);
    vertex((*the_data.positions)[node]);
}

void qvOGLTriangleSubmission::texture_coords(int node, int triangle) const {
    if (the_data.textures)
        the_data.textures->send(node, triangle);
}

void qvOGLTriangleSubmission::shade_triangle_strip(const int* vertices, int count) const {
    const bool coloured = the_data.colour_source == qvCOLOURS_OF_NODES;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        if (coloured)
            node_colour(vertices[i]);
        texture_coords(vertices[i], -1);
        normal_and_position(vertices[i]);
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_triangles(int first, int last) const {
    const qvColourSource source = the_data.colour_source;
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        if (masked(t))
            continue;
        const giTriangle& triangle = (*the_data.triangles)[t];
        if (source == qvCOLOURS_OF_TRIANGLES)
            the_drawer.draw((*the_data.tri_colours)[t]);
        for (const int node : triangle) {
            if (source == qvCOLOURS_OF_NODES)
                node_colour(node);
            texture_coords(node, t);
            normal_and_position(node);
        }
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_triangles_flat(gsQuantizedVectors3IT* normals, int first,
                                                   int last) const {
    const qvColourSource source = the_data.colour_source;
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        // Every triangle moves the normals on, drawn or not, so that they stay in step.
        if (normals)
            ++*normals;
        if (masked(t))
            continue;
        if (normals)
            normal((*normals)());
        for (const int node : (*the_data.triangles)[t]) {
            if (source == qvCOLOURS_OF_TRIANGLES)
                the_drawer.draw((*the_data.tri_colours)[t]);
            else if (source == qvCOLOURS_OF_NODES)
                node_colour(node);
            texture_coords(node, t);
            vertex((*the_data.positions)[node]);
        }
    }
    glEnd();
}

void qvOGLTriangleSubmission::shade_tris_index_colours(int first, int last) const {
    glBegin(GL_TRIANGLES);
    for (int t = first; t <= last; ++t) {
        if (masked(t))
            continue;
        unsigned char rgb[3] = {};
        qvGLDriver::indexes_to_rgb(the_block_number, t, rgb);
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        for (const int node : (*the_data.triangles)[t])
            vertex((*the_data.positions)[node]);
    }
    glEnd();
}
