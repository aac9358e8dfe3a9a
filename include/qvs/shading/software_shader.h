#pragma once

#include <qvs/base/base.h>
#include <qvs/base/draw_quality_enums.h>
#include <qvs/base/long.h>
#include <qvs/base/shading_enums.h>
#include <qvs/platform/geometry/box.h>
#include <qvs/platform/geometry/vector.h>
#include <qvs/shading/screen_polygon.h>
#include <qvs/shading/shading_context.h>
#include <qvs/shading/zbuffer.h>

#include <iosfwd>

class qvColourApproximation;
class qvDriver;
class qvIntBox2;

/// Whether screen-door transparency leaves out the pixel (x, y) of a surface with this normal: a
/// normal facing the viewer leaves out every pixel, one at a grazing angle almost none.
int qv_transparent_point(int x, int y, const giVector3& normal);

/// A corner of a triangle that the shader takes without a polygon: its position on the screen
/// after division by the weight, its depth in the z-buffer's range, and the rows that the scan
/// starts and ends on there: the first whose centre lies at or below it, and the first whose
/// centre lies below it.
struct gsPlanarCorner {
    double x, y, z;
    int first_row, end_row;

    /// The corner at (x, y) and depth z, with its rows.
    static gsPlanarCorner at(double x, double y, double z);
};

/// The colours of the corners of a triangle that the shader takes without a polygon, asked for
/// only once a pixel of it passes the depth test, so that what lights them is spent only on
/// triangles that show.
class gsPlanarColours {
public:
    /// Points `colours[i]` at red, green and blue of corner i, which stay put while the triangle
    /// is shaded.
    virtual void colours(const double** colours) = 0;

protected:
    ~gsPlanarColours() = default;
};

/// Depth and colour over a triangle on the screen, as linear functions of the pixel position:
/// their values at the first corner and their steps along x and y. Depth is worked out once a
/// span of the triangle covers a pixel, colour once a pixel passes the depth test.
struct gsShadePlanes {
    /// Keeps the corners and their colours, which must outlive the planes' use, and the factor
    /// that the colours take; false for a triangle too thin to give steady planes.
    bool make(const gsPlanarCorner* const* corners, gsPlanarColours& colours, double colour_scale);
    /// The values and steps of depth, and of the colours, from what `make` kept.
    void fill_depth();
    void fill_colour();
    // Left unset until `make` and the fills set them: a triangle of one pixel has no time for
    // more.
    const gsPlanarCorner* const* corners;
    gsPlanarColours* colours;
    double scale;
    bool depth_filled, colour_filled;
    double x0, y0;
    double e1x, e1y, e2x, e2y, inverse;
    double at[4], dx[4], dy[4];
};

/// Shades screen polygons into a driver's pixel rows: it clips each triangle to a box in
/// homogeneous coordinates, scan-converts it with pixel centres at half-integers, tests depths a
/// span at a time against the driver's z-buffer rows, and writes the pixels that pass in runs.
///
/// Each driver owns one. Between `begin` and `end` the context, viewport and clip volume given to
/// `begin` are borrowed and must stay alive. Span rows are shared by every shader and only grow,
/// until the library closes.
class qvSoftwareShader : public qvBase {
public:
    UT_DECLARE_TYPE(qvSoftwareShader, qvBase);

    /// Borrows the driver, which owns the shader.
    explicit qvSoftwareShader(qvDriver* driver);

    /// Chooses the pixel function from the context's shading method and reflection model and the
    /// driver's pixel rendering, and how pixels are encoded. `viewport` is the inclusive pixel box
    /// that spans are cut to; `clip` holds SX, SY and SZ of the polygons. Error 2180 for the
    /// dot-product shading method, 2190 or 2200 for user rendering without a function; each
    /// shades flat.
    void begin(const qvShadingContext& context, const qvIntBox2& viewport, const giBox3& clip);
    void end() { the_begun = 0; }
    int begun() const { return the_begun; }

    /// Shades a triangle; other counts are ignored, as is a triangle with a coordinate that is not
    /// finite. With `vertex_lighting`, Gouraud shading lights the three vertices first. The
    /// polygon's colours may be changed and it may be clipped.
    void clip_and_shade(gsSPolygon& polygon, int vertex_lighting);
    /// Whether `shade_planar` may take the triangles of a polygon of screen position and colour
    /// alone, whose vertices need no lighting: in Gouraud shading with the z-buffer and no screen
    /// door, through the built-in Gouraud pixel function.
    bool planar_ready() const;
    /// Whether a corner at (x, y) with depth z and weight 1 lies inside the clip volume, so that a
    /// triangle of such corners needs no clipping.
    bool inside_clip(double x, double y, double z) const {
        const giBox3& box = *the_clip;
        return x >= box.min.x && x <= box.max.x && y >= box.min.y && y <= box.max.y &&
               z >= box.min.z && z <= box.max.z;
    }
    /// Shades the triangle of these corners, each `inside_clip`, in their colours, as
    /// `clip_and_shade` shades a polygon of them with weight 1, while `planar_ready`; for one too
    /// thin for planes it draws nothing and returns false, and the polygon must go to
    /// `clip_and_shade`.
    bool shade_planar(const gsPlanarCorner* const* corners, gsPlanarColours& colours);
    /// Lights the vertex with `render_pixel_lit` into its R, G, B.
    void shade_vertex(gsSPolygonVertex& vertex, int mask) const;
    /// The fields, beyond those of a polygon's mask, that `clip_and_shade` reads of its vertices
    /// when it may light them: position and normal in Gouraud shading with a reflection model.
    int vertex_lighting_fields() const;
    /// Keeps the current pixel function in the context and puts the textured one in its place,
    /// which applies texture unit 0 over it.
    void sort_out_texture_mapping();

    /// The pixel function that a rendering gives blocks of the method under the model; the
    /// reflectance maps serve Phong blocks only.
    qvPixelFunction query_pixel_ptr(qvShadingMethodType method, qvReflectionModelType model,
                                    qvPixelRendering rendering) const;
    qvPixelFunction query_vertex_pixel_ptr(qvPixelRendering rendering) const;
    qvPixelFunction render_pixel_ptr() const { return the_pixel_function; }
    /// Until the next `begin`.
    void render_pixel_ptr(qvPixelFunction function) { the_pixel_function = function; }
    qvPixelFunction render_vertex_pixel_ptr() const { return the_vertex_pixel_function; }
    void render_vertex_pixel_ptr(qvPixelFunction function) { the_vertex_pixel_function = function; }
    /// What user pixel rendering selects; null while none is set.
    qvPixelFunction user_pixel_ptr() const { return the_user_pixel_function; }
    void user_pixel_ptr(qvPixelFunction function) { the_user_pixel_function = function; }
    qvPixelFunction user_vertex_pixel_ptr() const { return the_user_vertex_pixel_function; }
    void user_vertex_pixel_ptr(qvPixelFunction function) {
        the_user_vertex_pixel_function = function;
    }

    /// \name Clipping
    /// Against SX, SY and SZ between the box's limits times SW. Every new vertex carries the
    /// masked fields and SW; no polygon grows beyond its capacity.
    /// \{
    /// Clips in place; an OUT polygon is left with no vertices.
    static qvPolygonClipStatus polygon_clip(gsSPolygon* polygon, const giBox3& box);
    /// Classifies without clipping.
    static qvPolygonClipStatus polygon_clipped(const gsSPolygon* polygon, const giBox3& box);
    /// Keeps of `in` the part where sign * field <= k * SW, into `out`.
    static void poly_clip_to_halfspace(gsSPolygon* in, gsSPolygon* out, int field, double sign,
                                       double k);
    /// \}

    /// The unit vector toward the eye for lighting the vertex: the camera's normal for a parallel
    /// camera or the specular reflection model, else from the vertex's (X, Y, Z) to the eye point.
    static void calculate_eye(const qvShadingContext& context, const gsSPolygonVertex& vertex,
                              double* eye);

    void print(std::ostream& out, int depth) const;

    /// The capacity of the shared span rows, in pixels.
    static int row_capacity();

protected:
    /// The fields that a polygon's spans step, as indices.
    struct Fields {
        explicit Fields(int mask);
        int index[gsSPolygonVertex::field_count];
        int count = 0;
    };

    void shade_polygon(gsSPolygon& polygon, const qvIntBox2& viewport, const giBox3& clip,
                       int vertex_lighting);
    void polygon_scan(const gsSPolygon* polygon, const qvIntBox2& viewport);
    void polygon_scanline(int y, const gsSPolygonVertex* left, const gsSPolygonVertex* right,
                          const qvIntBox2& viewport, int mask);
    /// The values of the masked fields at column (or row) `at` + 0.5 of the edge from `from` to
    /// `to`, and their steps for each column (row).
    static void incrementalize_x(const double* from, const double* to, double* value, double* step,
                                 int at, int mask);
    static void incrementalize_y(const double* from, const double* to, double* value, double* step,
                                 int at, int mask);

private:
    /// Scans the polygon, stepping the fields of `Mask` unrolled along its edges, or those of
    /// `mask` for a `Mask` of -1; `mask` holds no SY.
    template <int Mask>
    void scan(const gsSPolygon& polygon, const qvIntBox2& viewport, int mask);
    /// Scans a triangle inside the clip volume as `scan` does, with depth and colour from planes,
    /// the colours times `colour_scale`; false, having drawn nothing, for one too thin for them.
    bool scan_planar_triangle(const gsPlanarCorner* const* corners, gsPlanarColours& colours,
                              double colour_scale, const qvIntBox2& viewport);
    /// Columns lx to rx of row y of a triangle, with depth and colour from its planes, in the fast
    /// path, through the driver's row operations.
    void planar_span(gsShadePlanes& planes, int y, int lx, int rx);
    /// One row from the left edge to the right; the masks as for `scan`.
    template <int Mask>
    void scanline(int y, const gsSPolygonVertex& left, const gsSPolygonVertex& right,
                  const qvIntBox2& viewport, int mask);
    /// How a span is written: with or without depths and screen door, by the fast path, which
    /// encodes stepped bytes, and in the driver's own rows or through its row operations; the
    /// fields of `Mask` are stepped unrolled, or those of `mask` for a `Mask` of -1.
    template <bool Zbuffered, bool ScreenDoor, bool Fast, bool InPlace, int Mask>
    void shade_span(int y, int lx, int count, gsSPolygonVertex& p, const gsSPolygonVertex& dp,
                    int mask);
    qvLong encode(int x, int y, const double* rgb) const;
    qvLong encode_fast(int x, int y, const gsSPolygonVertex& p) const;
    /// The pixel of the fast path's stepped colours.
    qvLong fast_colour(int x, int y, const gsSPolygonVertex& p) const;
    /// Writes the runs of written pixels of a span.
    void write_runs(int lx, int y, int count);

    qvDriver* the_driver;
    int the_begun = 0;
    const qvShadingContext* the_context = nullptr;
    const qvIntBox2* the_viewport = nullptr;
    const giBox3* the_clip = nullptr;
    qvPixelFunction the_pixel_function;
    qvPixelFunction the_vertex_pixel_function;
    qvPixelFunction the_user_pixel_function = nullptr;
    qvPixelFunction the_user_vertex_pixel_function = nullptr;

    /// What `begin` decides for the polygons of the block.
    int the_encoding = 0;
    int the_dithering = 0;
    int the_reversed_layout = 0;
    int the_screen_door = 0;
    int the_vertex_lighting = 0;
    int the_fast_path = 0;
    /// The fast path for the polygon being shaded.
    int the_polygon_fast = 0;
    int the_zbuffered = 0;
    /// Whether spans work in the rows of `the_rows` instead of through the driver's operations.
    int the_in_place = 0;
    gsShaderRows the_rows;
    const qvColourApproximation* the_approximation = nullptr;
};
