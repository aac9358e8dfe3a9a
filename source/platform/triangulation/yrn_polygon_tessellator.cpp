/*
 * Turns closed polygons, holes included, into triangles that are index triples into one shared
 * point list. The constructor sets up a GLU tessellator once; each call to tessellate copies the
 * points, feeds them in as contours and collects what the callbacks emit. Vertices travel through
 * GLU as indices disguised as pointers, and State carries the output vectors and the error flag
 * between the call and its callbacks.
 */
#include "yrn_polygon_tessellator.h"

#include <GL/glu.h>

#include <cstdint>

struct yrnPolygonTessellator::State {
    // Null when GLU cannot allocate; the constructor then sets no callbacks and tessellate returns
    // false before touching its outputs.
    GLUtesselator* tessellator = gluNewTess();
    // The tessellator keeps the addresses of the coordinates until the polygon ends.
    std::vector<std::array<GLdouble, 3>> coordinates;
    // Borrowed from the caller and set afresh by each tessellate; the callbacks use them only
    // until gluTessEndPolygon returns.
    std::vector<giPoint2>* points = nullptr;
    std::vector<yrnTriangle>* triangles = nullptr;
    yrnTriangle corners{};
    int corner = 0;
    bool failed = false;
};

namespace {

using State = yrnPolygonTessellator::State;

void* as_data(std::size_t index) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
}

int as_index(void* data) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

void GLAPIENTRY on_begin(GLenum, void* state) {
    static_cast<State*>(state)->corner = 0;
}

void GLAPIENTRY on_vertex(void* vertex, void* data) {
    State& state = *static_cast<State*>(data);
    // corner stays within 0 to 2 on entry, because the third vertex stores the triangle and resets
    // it.
    state.corners[state.corner++] = as_index(vertex);
    if (state.corner == 3) {
        state.triangles->push_back(state.corners);
        state.corner = 0;
    }
}

// With this callback given, the tessellator makes separate triangles only, never fans or strips.
void GLAPIENTRY on_edge_flag(GLboolean, void*) {}

// The new point goes after the input points: with 8 of them, the first crossing gets index 8.
void GLAPIENTRY on_combine(GLdouble coordinates[3], void* [4], GLfloat[4], void** out, void* data) {
    State& state = *static_cast<State*>(data);
    state.points->push_back({coordinates[0], coordinates[1]});
    *out = as_data(state.points->size() - 1);
}

void GLAPIENTRY on_error(GLenum, void* state) {
    static_cast<State*>(state)->failed = true;
}

template <class Function>
void set_callback(GLUtesselator* tessellator, GLenum which, Function function) {
    gluTessCallback(tessellator, which, reinterpret_cast<_GLUfuncptr>(function));
}

} // namespace

yrnPolygonTessellator::yrnPolygonTessellator() : the_state(std::make_unique<State>()) {
    GLUtesselator* tessellator = the_state->tessellator;
    if (!tessellator)
        return;
    // A point in the outer polygon and in a hole lies inside two polygons, an even number, so it
    // is left out.
    gluTessProperty(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tessellator, 0, 0, 1);
    set_callback(tessellator, GLU_TESS_BEGIN_DATA, on_begin);
    set_callback(tessellator, GLU_TESS_VERTEX_DATA, on_vertex);
    set_callback(tessellator, GLU_TESS_EDGE_FLAG_DATA, on_edge_flag);
    set_callback(tessellator, GLU_TESS_COMBINE_DATA, on_combine);
    set_callback(tessellator, GLU_TESS_ERROR_DATA, on_error);
}

yrnPolygonTessellator::~yrnPolygonTessellator() {
    if (the_state->tessellator)
        gluDeleteTess(the_state->tessellator);
}

bool yrnPolygonTessellator::tessellate(std::span<const topPolygon2> polygons,
                                       std::vector<giPoint2>& points,
                                       std::vector<yrnTriangle>& triangles) {
    State& state = *the_state;
    if (!state.tessellator)
        return false;
    points.clear();
    triangles.clear();
    for (const topPolygon2& polygon : polygons)
        points.insert(points.end(), polygon.begin(), polygon.end());
    state.coordinates.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        state.coordinates[i] = {points[i].x, points[i].y, 0};
    state.points = &points;
    state.triangles = &triangles;
    state.corner = 0;
    state.failed = false;

    gluTessBeginPolygon(state.tessellator, &state);
    // Runs on across the contours, to match the flat point list: after a square, the second
    // polygon starts at index 4.
    std::size_t index = 0;
    for (const topPolygon2& polygon : polygons) {
        gluTessBeginContour(state.tessellator);
        for (std::size_t k = 0; k < polygon.size(); ++k, ++index)
            gluTessVertex(state.tessellator, state.coordinates[index].data(), as_data(index));
        gluTessEndContour(state.tessellator);
    }
    gluTessEndPolygon(state.tessellator);

    for (yrnTriangle& triangle : triangles) {
        const giPoint2 &a = points[triangle[0]], &b = points[triangle[1]], &c = points[triangle[2]];
        // For a=(0,0), b=(0,1), c=(1,0) the cross product is 0*0 - 1*1 = -1, so b and c change
        // places.
        if (cross(b - a, c - a) < 0)
            std::swap(triangle[1], triangle[2]);
    }
    return !state.failed;
}
