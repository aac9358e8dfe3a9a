// Clipping and scan conversion follow Heckbert, "Generic convex polygon scan conversion and
// clipping", Graphics Gems (1990): the fields named by a mask are clipped in homogeneous
// coordinates and stepped incrementally along edges and spans, with pixel centres at half-integers.
#include <qvs/shading/software_shader.h>

#include <qvs/base/close_functions.h>
#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/driver/driver.h>
#include <qvs/driver/int_box.h>
#include <qvs/element/attribute_array.h>
#include <qvs/element/reflection_attributes.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/shading/colour_approximation.h>
#include <qvs/shading/pixel_functions.h>
#include <qvs/system/system.h>
#include <qvs/texture/image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr int bit(qvSPolygonMask field) {
    return gsSPolygon::imask(field);
}

/// The rows of one span, shared by every shader; they only grow, until the library closes.
struct SpanRows {
    std::vector<qvLong> pixels;
    std::vector<qvLong> depths;
    std::vector<unsigned char> written;
    bool close_registered = false;
};

SpanRows& span_rows() {
    static SpanRows rows;
    return rows;
}

void free_span_rows() {
    SpanRows& rows = span_rows();
    rows = SpanRows();
}

void grow(std::vector<qvLong>& row, int count) {
    if (static_cast<int>(row.size()) >= count)
        return;
    SpanRows& rows = span_rows();
    if (!rows.close_registered) {
        qv_add_close_function(free_span_rows);
        rows.close_registered = true;
    }
    row.resize(count);
}

/// The squared lengths, in steps of 1/65 of the normal's x and y, below which each of the 64
/// levels of opacity holds.
constexpr int opacity_limits[64] = {
    3872, 3778, 3700, 3620, 3546, 3474, 3400, 3321, 3250, 3172, 3092, 3016, 2938, 2858, 2770, 2693,
    2610, 2525, 2440, 2353, 2260, 2180, 2089, 2005, 1921, 1832, 1746, 1658, 1576, 1493, 1409, 1325,
    1249, 1170, 1093, 1018, 941,  873,  802,  740,  677,  617,  557,  500,  452,  401,  356,  313,
    272,  234,  200,  169,  137,  113,  90,   68,   53,   37,   26,   16,   9,    4,    1,    0};

using OpacityTable = std::array<std::array<unsigned char, 65>, 65>;

constexpr OpacityTable make_opacity_table() {
    OpacityTable table{};
    for (int i = 0; i < 65; ++i)
        for (int j = 0; j < 65; ++j) {
            int level = 0;
            for (const int limit : opacity_limits)
                level += limit >= i * i + j * j;
            table[i][j] = static_cast<unsigned char>(level);
        }
    return table;
}

constexpr OpacityTable opacity = make_opacity_table();

/// The ordered-dither thresholds, by x & 7 and y & 7.
constexpr unsigned char dither_matrix[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

/// std::ceil and std::floor to an int, saturated as `ut_saturate` does; within a billion the
/// truncated value, moved by one where it went the wrong way, is the same and much cheaper.
[[gnu::always_inline]] inline int ceiling(double v) {
    if (v > -1e9 && v < 1e9) {
        const int t = static_cast<int>(v);
        return t + (t < v);
    }
    return ut_saturate(std::ceil(v));
}

[[gnu::always_inline]] inline int floored(double v) {
    if (v > -1e9 && v < 1e9) {
        const int t = static_cast<int>(v);
        return t - (t > v);
    }
    return ut_saturate(std::floor(v));
}

/// Whether each corner of the triangle lies inside the box with weight 1, so that clipping
/// would leave it as it is.
bool inside(const gsSPolygon& polygon, const giBox3& box) {
    bool in = true;
    for (int i = 0; i < 3; ++i) {
        const gsSPolygonVertex& v = polygon.vertex(i);
        in &= v[qvSPOLYGON_MASK_SW] == 1 && v[qvSPOLYGON_MASK_SX] >= box.min.x &&
              v[qvSPOLYGON_MASK_SX] <= box.max.x && v[qvSPOLYGON_MASK_SY] >= box.min.y &&
              v[qvSPOLYGON_MASK_SY] <= box.max.y && v[qvSPOLYGON_MASK_SZ] >= box.min.z &&
              v[qvSPOLYGON_MASK_SZ] <= box.max.z;
    }
    return in;
}

bool finite_position(const gsSPolygonVertex& v) {
    return std::isfinite(v[qvSPOLYGON_MASK_SX]) && std::isfinite(v[qvSPOLYGON_MASK_SY]) &&
           std::isfinite(v[qvSPOLYGON_MASK_SZ]) && std::isfinite(v[qvSPOLYGON_MASK_SW]);
}

constexpr int sx_bit = bit(qvSPOLYGON_MASK_SX);
constexpr int sy_bit = bit(qvSPOLYGON_MASK_SY);
/// The mask of Gouraud shading, whose fast path may take depth and colour from planes.
constexpr int planar_mask = gsSPolygonBits::screen | gsSPolygonBits::colour;
/// The fields that the planes give, in their order.
constexpr int plane_fields[4] = {qvSPOLYGON_MASK_SZ, qvSPOLYGON_MASK_R, qvSPOLYGON_MASK_G,
                                 qvSPOLYGON_MASK_B};

/// The colours of a polygon's three vertices.
class VertexColours final : public gsPlanarColours {
public:
    explicit VertexColours(const gsSPolygon& polygon) : the_polygon(polygon) {}
    void colours(const double** colours) override {
        for (int i = 0; i < 3; ++i)
            colours[i] = the_polygon.vertex(i).fields() + qvSPOLYGON_MASK_R;
    }

private:
    const gsSPolygon& the_polygon;
};

qvPixelFunction phong_function(qvReflectionModelType model) {
    return model == qvREFLECTION_SPECULAR ? render_pixel_lit_with_reflectance_maps
                                          : render_pixel_lit;
}

} // namespace

int qv_transparent_point(int x, int y, const giVector3& normal) {
    // Normals arrive unnormalised; beyond 1, or not a number, they would read past the table.
    const auto scaled = [](double component) {
        const double size = std::abs(component);
        return (size < 1 ? size : 1.0) * 64.99999;
    };
    const double u = scaled(normal.x), v = scaled(normal.y);
    const int i = ut_saturate(u), j = ut_saturate(v);
    const double fu = u - i, fv = v - j;
    const int i1 = std::min(i + 1, 64), j1 = std::min(j + 1, 64);
    const double a = opacity[i][j] * (1 - fu) + opacity[i1][j] * fu;
    const double b = opacity[i][j1] * (1 - fu) + opacity[i1][j1] * fu;
    return a * (1 - fv) + b * fv >= dither_matrix[x & 7][y & 7];
}

qvSoftwareShader::Fields::Fields(int mask) {
    for (int field = 0; field < gsSPolygonVertex::field_count; ++field) {
        if (mask & bit(static_cast<qvSPolygonMask>(field)))
            index[count++] = field;
    }
}

qvSoftwareShader::qvSoftwareShader(qvDriver* driver) : the_driver(driver) {
    qvShadingMethodType method = qvFLAT_SHADING;
    qvReflectionModelType model = qvREFLECTION_NONE;
    if (const qvAttributeArray* defaults = qvS::attribute_array()) {
        method = defaults->shading_method().method();
        model = defaults->reflection_model().model();
    }
    the_pixel_function = query_pixel_ptr(method, model, qvDEFAULT_PIXEL_RENDERING);
    the_vertex_pixel_function = query_vertex_pixel_ptr(qvDEFAULT_PIXEL_RENDERING);
}

qvPixelFunction qvSoftwareShader::query_pixel_ptr(qvShadingMethodType method,
                                                  qvReflectionModelType model,
                                                  qvPixelRendering rendering) const {
    switch (rendering) {
    case qvDEFAULT_PIXEL_RENDERING:
        switch (method) {
        case qvGOURAUD_SHADING:
            return render_pixel_gouraud;
        case qvPHONG_SHADING:
            return phong_function(model);
        case qvDOT_PRODUCT_SHADING:
        case qvMAX_SHADING_METHOD_TYPE:
            qvSerr(qvERR_PIXEL_RENDERING_UNSUPPORTED);
            return render_pixel_flat;
        default:
            return render_pixel_flat;
        }
    case qvGOURAUD_PIXEL_RENDERING:
        return render_pixel_gouraud;
    case qvPHONG_PIXEL_RENDERING:
        // Only Phong blocks make the reflectance maps and carry view normals to read them with;
        // other blocks light each pixel directly.
        return method == qvPHONG_SHADING ? phong_function(model) : render_pixel_lit;
    case qvUSER_PIXEL_RENDERING:
        if (the_user_pixel_function)
            return the_user_pixel_function;
        qvSerr(qvERR_NO_USER_PIXEL_FUNCTION);
        return render_pixel_flat;
    default:
        return render_pixel_flat;
    }
}

qvPixelFunction qvSoftwareShader::query_vertex_pixel_ptr(qvPixelRendering rendering) const {
    switch (rendering) {
    case qvDEFAULT_PIXEL_RENDERING:
        return render_pixel_lit;
    case qvGOURAUD_PIXEL_RENDERING:
        return render_pixel_gouraud;
    case qvUSER_PIXEL_RENDERING:
        if (the_user_vertex_pixel_function)
            return the_user_vertex_pixel_function;
        qvSerr(qvERR_NO_USER_VERTEX_PIXEL_FUNCTION);
        return render_pixel_flat;
    default:
        return render_pixel_flat;
    }
}

void qvSoftwareShader::begin(const qvShadingContext& context, const qvIntBox2& viewport,
                             const giBox3& clip) {
    the_context = &context;
    the_viewport = &viewport;
    the_clip = &clip;
    the_begun = 1;

    gsDrawQuality& quality = the_driver->draw_quality();
    const qvShadingMethodType method = context.shading_method();
    const qvReflectionModelType model = context.reflection_model();
    the_pixel_function = query_pixel_ptr(method, model, quality.pixel_rendering());
    the_vertex_pixel_function = query_vertex_pixel_ptr(quality.vertex_pixel_rendering());

    // Without an approximation there is nothing to encode with: pixels go out as 0x00BBGGRR.
    the_approximation = the_driver->pixel_colour_approximation_or_null();
    the_encoding = the_approximation && the_driver->encoding_of_pixels();
    the_dithering = the_approximation && the_driver->pixel_dithering();
    the_reversed_layout = 0;
    if (the_encoding && !the_dithering &&
        the_approximation->type() == qvCOLOUR_SPACE_APPROXIMATION) {
        the_reversed_layout = static_cast<const qvColourSpaceApproximation*>(the_approximation)
                                  ->long_is_reverse_vell_image_format();
    }
    the_screen_door = context.current_reflection_attributes().use_screen_door_transparency();
    the_vertex_lighting = method == qvGOURAUD_SHADING && model != qvREFLECTION_NONE;
    the_zbuffered = the_driver->zbuffer_enabled();
    the_fast_path = the_vertex_lighting && the_zbuffered && !the_screen_door &&
                    (!the_encoding || the_dithering || the_reversed_layout);

    // Spans may work in the driver's own rows when every span of the viewport lies inside them.
    the_rows = the_driver->shader_rows();
    const auto holds_viewport = [&](const gsZbuffer* rows) {
        return rows && viewport.xmin() >= 0 && viewport.ymin() >= 0 &&
               viewport.xmax() < rows->xsize() && viewport.ymax() < rows->ysize();
    };
    the_in_place =
        holds_viewport(the_rows.pixels) && (!the_zbuffered || holds_viewport(the_rows.depths));
}

void qvSoftwareShader::clip_and_shade(gsSPolygon& polygon, int vertex_lighting) {
    if (!the_begun || polygon.count() != 3)
        return;
    for (int i = 0; i < 3; ++i) {
        if (!finite_position(polygon.vertex(i)))
            return;
    }
    shade_polygon(polygon, *the_viewport, *the_clip, vertex_lighting);
}

void qvSoftwareShader::shade_vertex(gsSPolygonVertex& vertex, int mask) const {
    double* rgb = nullptr;
    render_pixel_lit(ut_saturate(vertex[qvSPOLYGON_MASK_SX]),
                     ut_saturate(vertex[qvSPOLYGON_MASK_SY]), vertex, mask, *the_context, &rgb);
    std::copy_n(rgb, 3, vertex.fields() + qvSPOLYGON_MASK_R);
}

int qvSoftwareShader::vertex_lighting_fields() const {
    return the_vertex_lighting ? gsSPolygonBits::position | gsSPolygonBits::normal : 0;
}

void qvSoftwareShader::sort_out_texture_mapping() {
    // The context is the driver's, lent for the block; the saved function is its scratch state.
    const_cast<qvShadingContext*>(the_context)->render_pixel_ptr_saved(the_pixel_function);
    the_pixel_function = render_pixel_textured;
}

void qvSoftwareShader::shade_polygon(gsSPolygon& polygon, const qvIntBox2& viewport,
                                     const giBox3& clip, int vertex_lighting) {
    if (vertex_lighting && the_vertex_lighting) {
        for (int i = 0; i < 3; ++i)
            shade_vertex(polygon.vertex(i), polygon.mask());
    }
    the_polygon_fast = the_fast_path && the_pixel_function == render_pixel_gouraud;
    if (the_polygon_fast) {
        // Truncating the stepped colours then gives bytes with no conversion per pixel.
        for (int i = 0; i < 3; ++i)
            for (int k = qvSPOLYGON_MASK_R; k <= qvSPOLYGON_MASK_B; ++k)
                polygon.vertex(i)[k] *= 255.5;
    }
    // A triangle inside the clip volume, as nearly every one of a mesh is, needs no clipping.
    if (inside(polygon, clip)) {
        // In the fast path depth and colour come from the triangle's planes, which the usual
        // case of tiny triangles sets up far more cheaply than three edges and every span.
        if (the_polygon_fast && the_zbuffered && polygon.mask() == planar_mask) {
            gsPlanarCorner corners[3];
            const gsPlanarCorner* at[3];
            VertexColours colours(polygon);
            for (int i = 0; i < 3; ++i) {
                const gsSPolygonVertex& v = polygon.vertex(i);
                corners[i] = gsPlanarCorner::at(v[qvSPOLYGON_MASK_SX], v[qvSPOLYGON_MASK_SY],
                                                v[qvSPOLYGON_MASK_SZ]);
                at[i] = &corners[i];
            }
            // The colours are scaled already.
            if (scan_planar_triangle(at, colours, 1.0, viewport))
                return;
        }
        polygon_scan(&polygon, viewport);
    } else if (polygon_clip(&polygon, clip) != qvPOLYGON_CLIP_OUT) {
        polygon_scan(&polygon, viewport);
    }
}

bool qvSoftwareShader::planar_ready() const {
    return the_begun && the_fast_path && the_pixel_function == render_pixel_gouraud;
}

gsPlanarCorner gsPlanarCorner::at(double x, double y, double z) {
    return {x, y, z, ceiling(y - 0.5), floored(y + 0.5)};
}

bool qvSoftwareShader::shade_planar(const gsPlanarCorner* const* corners,
                                    gsPlanarColours& colours) {
    the_polygon_fast = 1;
    return scan_planar_triangle(corners, colours, 255.5, *the_viewport);
}

namespace {

/// The six clipping planes in their order: the field, which side is out, and the limit.
struct ClipPlane {
    int field;
    double sign;
    double limit(const giBox3& box) const {
        const double value = sign < 0 ? box.min[field] : box.max[field];
        return sign * value;
    }
};

constexpr ClipPlane clip_planes[6] = {{0, -1}, {0, 1}, {1, -1}, {1, 1}, {2, -1}, {2, 1}};

/// How many vertices lie outside each plane.
std::array<int, 6> count_outside(const gsSPolygon& polygon, const giBox3& box) {
    std::array<int, 6> outside{};
    // -v > -limit * w is v < limit * w exactly, so the lower planes need no signs.
    const double low[3] = {box.min.x, box.min.y, box.min.z};
    const double high[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < polygon.count(); ++i) {
        const gsSPolygonVertex& v = polygon.vertex(i);
        const double w = v[qvSPOLYGON_MASK_SW];
        for (int axis = 0; axis < 3; ++axis) {
            outside[2 * axis] += v[axis] < low[axis] * w;
            outside[2 * axis + 1] += v[axis] > high[axis] * w;
        }
    }
    return outside;
}

qvPolygonClipStatus classify(const std::array<int, 6>& outside, int count) {
    if (std::all_of(outside.begin(), outside.end(), [](int n) { return n == 0; }))
        return qvPOLYGON_CLIP_IN;
    if (std::any_of(outside.begin(), outside.end(), [count](int n) { return n == count; }))
        return qvPOLYGON_CLIP_OUT;
    return qvPOLYGON_CLIP_PARTIAL;
}

} // namespace

qvPolygonClipStatus qvSoftwareShader::polygon_clipped(const gsSPolygon* polygon,
                                                      const giBox3& box) {
    return classify(count_outside(*polygon, box), polygon->count());
}

qvPolygonClipStatus qvSoftwareShader::polygon_clip(gsSPolygon* polygon, const giBox3& box) {
    const std::array<int, 6> outside = count_outside(*polygon, box);
    const qvPolygonClipStatus status = classify(outside, polygon->count());
    if (status == qvPOLYGON_CLIP_IN)
        return status;
    if (status == qvPOLYGON_CLIP_OUT) {
        polygon->count(0);
        return status;
    }
    gsSPolygon scratch(0, 0);
    gsSPolygon* in = polygon;
    gsSPolygon* out = &scratch;
    for (int p = 0; p < 6; ++p) {
        if (!outside[p])
            continue;
        const ClipPlane& plane = clip_planes[p];
        poly_clip_to_halfspace(in, out, plane.field, plane.sign, plane.limit(box));
        if (out->count() == 0) {
            polygon->count(0);
            return qvPOLYGON_CLIP_OUT;
        }
        std::swap(in, out);
    }
    if (in != polygon)
        *polygon = *in;
    return qvPOLYGON_CLIP_PARTIAL;
}

void qvSoftwareShader::poly_clip_to_halfspace(gsSPolygon* in, gsSPolygon* out, int field,
                                              double sign, double k) {
    const int mask = in->mask();
    const Fields fields(mask | bit(qvSPOLYGON_MASK_SW));
    out->count(0);
    const int n = in->count();
    if (n == 0) {
        out->mask(mask);
        return;
    }
    const auto distance = [&](const gsSPolygonVertex& v) {
        return sign * v[field] - v[qvSPOLYGON_MASK_SW] * k;
    };
    // A corner on the plane is kept and makes no cut of its own, so a plane adds at most one
    // corner to a convex polygon and a triangle cut by all six planes keeps its nine. The room
    // test only guards against input that is not convex.
    const auto room = [&] { return out->count() < gsSPolygon::capacity; };
    const gsSPolygonVertex* prev = &in->vertex(n - 1);
    double f_prev = distance(*prev);
    for (int i = 0; i < n; ++i) {
        const gsSPolygonVertex& cur = in->vertex(i);
        const double f_cur = distance(cur);
        if (((f_prev < 0 && f_cur > 0) || (f_prev > 0 && f_cur < 0)) && room()) {
            const double t = f_prev / (f_prev - f_cur);
            gsSPolygonVertex& cut = out->vertex(out->count());
            for (int j = 0; j < fields.count; ++j) {
                const int f = fields.index[j];
                cut[f] = (*prev)[f] + t * (cur[f] - (*prev)[f]);
            }
            out->count(out->count() + 1);
        }
        if (f_cur <= 0 && room()) {
            out->vertex(out->count()) = cur;
            out->count(out->count() + 1);
        }
        prev = &cur;
        f_prev = f_cur;
    }
    out->mask(mask);
}

namespace {

constexpr int depth_bit = bit(qvSPOLYGON_MASK_SZ);
constexpr int colour_bits = gsSPolygonBits::colour;
constexpr int normal_bits = gsSPolygonBits::normal;
constexpr int position_bits = gsSPolygonBits::position;
constexpr int texture_bits = gsSPolygonBits::texture;

/// Calls `f` with each field of the mask, lowest first: unrolled into constant fields for a mask
/// that the compiler knows, and tested one by one against `mask` for a `Mask` of -1.
template <int Mask, class F>
inline void each_field(int mask, F&& f) {
    [&]<int... I>(std::integer_sequence<int, I...>) {
        ((((Mask >= 0 ? Mask : mask) >> I) & 1 ? f(I) : void()), ...);
    }
    (std::make_integer_sequence<int, gsSPolygonVertex::field_count>{});
}

/// The byte of a colour stepped by the fast path, which scaled it to 0 to 255.5.
inline unsigned char fast_byte(double c) {
    return gsVellImageCoder::channel_byte(static_cast<short>(ut_saturate(c)));
}

/// The values of the fields at `at` + 0.5 along one axis of the edge, and their steps.
template <int Mask>
inline void incrementalize(const double* from, const double* to, double* value, double* step,
                           int at, int mask, int axis) {
    double d = to[axis] - from[axis];
    if (d == 0)
        d = 1;
    const double offset = at + 0.5 - from[axis];
    each_field<Mask>(mask, [&](int f) {
        step[f] = (to[f] - from[f]) / d;
        value[f] = from[f] + step[f] * offset;
    });
}

template <int Mask>
inline void step_fields(gsSPolygonVertex& p, const gsSPolygonVertex& dp, int mask) {
    each_field<Mask>(mask, [&](int f) { p[f] += dp[f]; });
}

/// The masks of a span in the usual variants, whose edges and spans get loops of their own: flat;
/// Gouraud, or flat with colours; Phong, with positions for local lighting and with colours;
/// Gouraud with screen doors; and some of these textured.
constexpr std::array<int, 12> span_masks = {
    depth_bit,
    depth_bit | colour_bits,
    depth_bit | normal_bits,
    depth_bit | normal_bits | position_bits,
    depth_bit | normal_bits | colour_bits,
    depth_bit | normal_bits | colour_bits | position_bits,
    depth_bit | texture_bits,
    depth_bit | colour_bits | texture_bits,
    depth_bit | normal_bits | texture_bits,
    depth_bit | normal_bits | position_bits | texture_bits,
    depth_bit | normal_bits | colour_bits | texture_bits,
    depth_bit | normal_bits | colour_bits | position_bits | texture_bits,
};

/// Calls `f.template operator()<M>()` with M the mask of `span_masks` that equals `mask`, or -1.
template <class F>
inline void with_span_mask(int mask, F&& f) {
    const bool done = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((mask == span_masks[I] ? (f.template operator()<span_masks[I]>(), true) : false) ||
                ...);
    }
    (std::make_index_sequence<span_masks.size()>{});
    if (!done)
        f.template operator()<-1>();
}

} // namespace

[[gnu::always_inline]] inline qvLong
qvSoftwareShader::fast_colour(int x, int y, const gsSPolygonVertex& p) const {
    if (the_dithering || the_reversed_layout)
        return encode_fast(x, y, p);
    return qvLong(gsVellImageCoder::encode(fast_byte(p[qvSPOLYGON_MASK_R]),
                                           fast_byte(p[qvSPOLYGON_MASK_G]),
                                           fast_byte(p[qvSPOLYGON_MASK_B]), 0));
}

void qvSoftwareShader::incrementalize_y(const double* from, const double* to, double* value,
                                        double* step, int at, int mask) {
    incrementalize<-1>(from, to, value, step, at, mask, qvSPOLYGON_MASK_SY);
}

void qvSoftwareShader::incrementalize_x(const double* from, const double* to, double* value,
                                        double* step, int at, int mask) {
    incrementalize<-1>(from, to, value, step, at, mask, qvSPOLYGON_MASK_SX);
}

void qvSoftwareShader::polygon_scan(const gsSPolygon* polygon, const qvIntBox2& viewport) {
    const int n = polygon->count();
    if (n > gsSPolygon::capacity) {
        qvSerr(qvERR_POLYGON_TOO_MANY_VERTICES);
        return;
    }
    if (n < 1)
        return;
    const int mask = polygon->mask() & ~sy_bit;
    if (!(mask & sx_bit)) {
        scan<-1>(*polygon, viewport, mask);
        return;
    }
    with_span_mask(mask & ~sx_bit, [&]<int Span>() {
        scan < Span<0 ? -1 : (Span | sx_bit)>(*polygon, viewport, mask);
    });
}

namespace {

/// The first and last columns whose centres lie from `left` to `right` within the viewport; none
/// when the first is past the last.
[[gnu::always_inline]] inline int first_column(double left, const qvIntBox2& viewport) {
    return std::max(ceiling(left - 0.5), viewport.xmin());
}
[[gnu::always_inline]] inline int last_column(double right, const qvIntBox2& viewport) {
    return std::min(floored(right - 0.5), viewport.xmax());
}
inline bool covers_a_column(double left, double right, const qvIntBox2& viewport) {
    return first_column(left, viewport) <= last_column(right, viewport);
}

/// One edge of a polygon being scanned, stepped row by row. Its SX is kept at every row; the other
/// fields are worked out only when a span first needs them, by the same sums in the same order
/// as stepping them all along, so that tiny polygons whose rows miss every column centre spend
/// nothing on them.
template <int Mask>
class ScanEdge {
public:
    /// The edge from `from` to `to`, at the centre of row y.
    void start(const gsSPolygonVertex& from, const gsSPolygonVertex& to, int y) {
        the_from = &from;
        the_to = &to;
        the_d = to[qvSPOLYGON_MASK_SY] - from[qvSPOLYGON_MASK_SY];
        if (the_d == 0)
            the_d = 1;
        the_offset = y + 0.5 - from[qvSPOLYGON_MASK_SY];
        the_step[qvSPOLYGON_MASK_SX] = (to[qvSPOLYGON_MASK_SX] - from[qvSPOLYGON_MASK_SX]) / the_d;
        the_value[qvSPOLYGON_MASK_SX] =
            from[qvSPOLYGON_MASK_SX] + the_step[qvSPOLYGON_MASK_SX] * the_offset;
        the_rows = 0;
        the_ready = false;
    }
    double sx() const { return the_value[qvSPOLYGON_MASK_SX]; }
    void next_row(int mask) {
        the_value[qvSPOLYGON_MASK_SX] += the_step[qvSPOLYGON_MASK_SX];
        if (the_ready)
            each_other_field(mask, [&](int f) { the_value[f] += the_step[f]; });
        else
            ++the_rows;
    }
    /// Every field of the mask at the current row.
    const gsSPolygonVertex& value(int mask) {
        if (!the_ready) {
            const gsSPolygonVertex& from = *the_from;
            const gsSPolygonVertex& to = *the_to;
            each_other_field(mask, [&](int f) {
                the_step[f] = (to[f] - from[f]) / the_d;
                the_value[f] = from[f] + the_step[f] * the_offset;
            });
            for (int r = 0; r < the_rows; ++r)
                each_other_field(mask, [&](int f) { the_value[f] += the_step[f]; });
            the_ready = true;
        }
        return the_value;
    }

private:
    template <class F>
    static void each_other_field(int mask, F&& f) {
        constexpr int others = Mask < 0 ? -1 : Mask & ~sx_bit;
        each_field<others>(mask & ~sx_bit, f);
    }

    const gsSPolygonVertex* the_from = nullptr;
    const gsSPolygonVertex* the_to = nullptr;
    double the_d = 1, the_offset = 0;
    int the_rows = 0;
    bool the_ready = false;
    gsSPolygonVertex the_value, the_step;
};

} // namespace

// Fields are read only once `value` has set them, which the compiler cannot follow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
template <int Mask>
void qvSoftwareShader::scan(const gsSPolygon& polygon, const qvIntBox2& viewport, int mask) {
    const int n = polygon.count();
    const auto sy = [&](int i) { return polygon.vertex(i)[qvSPOLYGON_MASK_SY]; };
    int top = 0;
    double bottom = sy(0);
    for (int i = 1; i < n; ++i) {
        if (sy(i) < sy(top))
            top = i;
        bottom = std::max(bottom, sy(i));
    }
    // No edge goes on below the row whose centre passes the lowest vertex: a polygon with no row
    // centre between its top and bottom, or none in the viewport, draws nothing.
    const int first_row = std::max(ceiling(sy(top) - 0.5), viewport.ymin());
    const int end_row = std::min(floored(bottom + 0.5), viewport.ymax() + 1);
    if (first_row >= end_row)
        return;

    // The left edge walks back from the top vertex and the right edge forward; each stops at the
    // row whose centre passes its lower end, where the next edge of its side takes over. An edge
    // that ends before the current row is passed over unstarted, since no row would use it.
    ScanEdge<Mask> l, r;
    int y = ceiling(sy(top) - 0.5);
    int ly = y - 1, ry = y - 1;
    int li = top, ri = top;
    int remaining = n;
    while (remaining > 0) {
        while (ly <= y && remaining > 0) {
            --remaining;
            const int i = li > 0 ? li - 1 : n - 1;
            ly = floored(sy(i) + 0.5);
            if (ly > y)
                l.start(polygon.vertex(li), polygon.vertex(i), y);
            li = i;
        }
        while (ry <= y && remaining > 0) {
            --remaining;
            const int i = ri < n - 1 ? ri + 1 : 0;
            ry = floored(sy(i) + 0.5);
            if (ry > y)
                r.start(polygon.vertex(ri), polygon.vertex(i), y);
            ri = i;
        }
        // Rows outside the viewport are stepped over, not drawn.
        while (y < ly && y < ry) {
            if (y >= viewport.ymin() && y <= viewport.ymax()) {
                auto& left = l.sx() <= r.sx() ? l : r;
                auto& right = l.sx() <= r.sx() ? r : l;
                if (covers_a_column(left.sx(), right.sx(), viewport))
                    scanline<Mask>(y, left.value(mask), right.value(mask), viewport, mask);
            }
            ++y;
            l.next_row(mask);
            r.next_row(mask);
        }
    }
}
#pragma GCC diagnostic pop

void qvSoftwareShader::polygon_scanline(int y, const gsSPolygonVertex* left,
                                        const gsSPolygonVertex* right, const qvIntBox2& viewport,
                                        int mask) {
    mask &= ~sy_bit;
    with_span_mask(mask & ~sx_bit, [&]<int Span>() {
        scanline < Span<0 ? -1 : (Span | sx_bit)>(y, *left, *right, viewport, mask);
    });
}

template <int Mask>
[[gnu::always_inline]] inline void qvSoftwareShader::scanline(int y, const gsSPolygonVertex& left,
                                                              const gsSPolygonVertex& right,
                                                              const qvIntBox2& viewport, int mask) {
    constexpr int Span = Mask < 0 ? -1 : Mask & ~sx_bit;
    mask &= ~sx_bit;
    const int lx = first_column(left[qvSPOLYGON_MASK_SX], viewport);
    const int rx = last_column(right[qvSPOLYGON_MASK_SX], viewport);
    if (lx > rx)
        return;
    gsSPolygonVertex p, dp;
    incrementalize<Span>(left.fields(), right.fields(), p.fields(), dp.fields(), lx, mask,
                         qvSPOLYGON_MASK_SX);
    const int count = rx - lx + 1;
    const bool screen_door = the_screen_door && (mask & bit(qvSPOLYGON_MASK_NX));
    // The fast path's own loop steps only depth and colour, and screen doors need normals.
    constexpr int fast_span = Span == (depth_bit | colour_bits) ? Span : -1;
    constexpr bool can_have_doors = Span < 0 || (Span & normal_bits);
    if (the_zbuffered && !screen_door && the_in_place) {
        if (the_polygon_fast)
            return shade_span<true, false, true, true, fast_span>(y, lx, count, p, dp, mask);
        return shade_span<true, false, false, true, Span>(y, lx, count, p, dp, mask);
    }
    SpanRows& rows = span_rows();
    grow(rows.pixels, count);
    if (the_zbuffered) {
        grow(rows.depths, count);
        if (static_cast<int>(rows.written.size()) < count)
            rows.written.resize(count);
        if constexpr (can_have_doors) {
            if (screen_door)
                return shade_span<true, true, false, false, Span>(y, lx, count, p, dp, mask);
        }
        if (the_polygon_fast)
            return shade_span<true, false, true, false, fast_span>(y, lx, count, p, dp, mask);
        shade_span<true, false, false, false, Span>(y, lx, count, p, dp, mask);
        return;
    }
    if constexpr (can_have_doors) {
        if (screen_door) {
            if (static_cast<int>(rows.written.size()) < count)
                rows.written.resize(count);
            return shade_span<false, true, false, false, Span>(y, lx, count, p, dp, mask);
        }
    }
    if (the_in_place)
        shade_span<false, false, false, true, Span>(y, lx, count, p, dp, mask);
    else
        shade_span<false, false, false, false, Span>(y, lx, count, p, dp, mask);
}

template <bool Zbuffered, bool ScreenDoor, bool Fast, bool InPlace, int Mask>
[[gnu::always_inline]] inline void
qvSoftwareShader::shade_span(int y, int lx, int count, gsSPolygonVertex& p,
                             const gsSPolygonVertex& dp, int mask) {
    const auto colour = [&](int x) {
        if constexpr (Fast) {
            return fast_colour(x, y, p);
        } else {
            double* rgb = nullptr;
            the_pixel_function(x, y, p, mask, *the_context, &rgb);
            return encode(x, y, rgb);
        }
    };
    if constexpr (InPlace) {
        // The buffers' own rows, made valid as the row operations would: depths always, pixels
        // once one is written.
        qvLong* const depths = Zbuffered ? the_rows.depths->valid_row(y) + lx : nullptr;
        qvLong* pixels = Zbuffered ? nullptr : the_rows.pixels->valid_row(y) + lx;
        for (int k = 0; k < count; ++k) {
            if constexpr (Zbuffered) {
                const qvLong depth = ut_saturate<qvLong>(p[qvSPOLYGON_MASK_SZ]);
                if (depths[k] >= depth) {
                    depths[k] = depth;
                    if (!pixels)
                        pixels = the_rows.pixels->valid_row(y) + lx;
                    pixels[k] = colour(lx + k);
                }
            } else {
                pixels[k] = colour(lx + k);
            }
            step_fields<Mask>(p, dp, mask);
        }
        return;
    }

    SpanRows& rows = span_rows();
    qvLong* const pixels = rows.pixels.data();
    qvLong* const depths = rows.depths.data();
    unsigned char* const written = rows.written.data();
    const int rx = lx + count - 1;
    if constexpr (Zbuffered)
        the_driver->read_zbuffer_row(lx, rx, y, depths);

    bool any = false;
    for (int k = 0; k < count; ++k) {
        const int x = lx + k;
        bool write = true;
        if constexpr (ScreenDoor) {
            const giVector3 normal(p[qvSPOLYGON_MASK_NX], p[qvSPOLYGON_MASK_NY],
                                   p[qvSPOLYGON_MASK_NZ]);
            write = !qv_transparent_point(x, y, normal);
        }
        if constexpr (Zbuffered) {
            // Equal depths pass, so the stored depth is compared with the truncated one.
            const qvLong depth = ut_saturate<qvLong>(p[qvSPOLYGON_MASK_SZ]);
            if (write && depths[k] >= depth)
                depths[k] = depth;
            else
                write = false;
        }
        if (write)
            pixels[k] = colour(x);
        if constexpr (Zbuffered || ScreenDoor) {
            written[k] = write;
            any = any || write;
        }
        step_fields<Mask>(p, dp, mask);
    }
    if constexpr (!Zbuffered && !ScreenDoor) {
        the_driver->write_pixels_row(lx, y, pixels, count);
    } else {
        if (!any)
            return;
        if constexpr (Zbuffered)
            the_driver->write_zbuffer_row(lx, rx, y, depths);
        write_runs(lx, y, count);
    }
}

namespace {

/// SX along one edge of a triangle, row by row, stepped as the polygon scan steps it.
struct EdgeX {
    double x, step;

    /// The edge from `from` to `to`, at the centre of row y.
    void start(const gsPlanarCorner& from, const gsPlanarCorner& to, int y) {
        const double height = to.y - from.y;
        const double d = height == 0 ? 1 : height;
        step = (to.x - from.x) / d;
        x = from.x + step * (y + 0.5 - from.y);
    }
};

} // namespace

namespace {

/// The polygon scan's walk, written out for three corners inside the clip volume, with depth and
/// colour from planes: `span(y, lx, rx)` draws columns lx to rx of row y. False, having drawn
/// nothing, for a triangle too thin for planes.
template <class Span>
[[gnu::always_inline]] inline bool
scan_planar(const gsPlanarCorner* const* corners, gsPlanarColours& colours, double scale,
            const qvIntBox2& viewport, gsShadePlanes& planes, Span&& span) {
    // The left side runs from the top corner t back to p and on to q, the right side from t
    // forward to q and on to p. Both sides start at the first row; the side whose first edge
    // ends first takes the third edge there, and an edge that ends before the row it would start
    // on is never started.
    const int xmin = viewport.xmin(), xmax = viewport.xmax();
    const int ymin = viewport.ymin(), ymax = viewport.ymax();
    int t = 0;
    if (corners[1]->y < corners[0]->y)
        t = 1;
    if (corners[2]->y < corners[t]->y)
        t = 2;
    const int p = t == 0 ? 2 : t - 1, q = t == 2 ? 0 : t + 1;
    const gsPlanarCorner& top = *corners[t];
    const gsPlanarCorner& vp = *corners[p];
    const gsPlanarCorner& vq = *corners[q];
    const int first = top.first_row;
    const int end_p = vp.end_row, end_q = vq.end_row;
    const int end = std::max(end_p, end_q);
    // With no row to draw, the planes and the polygon scan alike draw nothing.
    if (std::max(first, ymin) >= std::min(end, ymax + 1))
        return true;
    if (!planes.make(corners, colours, scale))
        return false;
    const auto rows = [&](EdgeX & l, EdgeX & r, int y, int stop) __attribute__((always_inline)) {
        for (; y < stop; ++y) {
            if (y >= ymin && y <= ymax) {
                const double a = l.x <= r.x ? l.x : r.x, b = l.x <= r.x ? r.x : l.x;
                const int lx = std::max(ceiling(a - 0.5), xmin);
                const int rx = std::min(floored(b - 0.5), xmax);
                if (lx <= rx)
                    span(y, lx, rx);
            }
            l.x += l.step;
            r.x += r.step;
        }
    };
    // The side whose first edge ends first turns at its corner u towards the far corner w; the
    // other side runs straight from t to w. Which is left matters only for the edges' direction.
    const bool left_turns = end_p <= end_q;
    const gsPlanarCorner& u = left_turns ? vp : vq;
    const gsPlanarCorner& w = left_turns ? vq : vp;
    const int end_u = left_turns ? end_p : end_q, end_w = left_turns ? end_q : end_p;
    EdgeX turning{}, straight{};
    straight.start(top, w, first);
    int y = first;
    if (end_u > first) {
        turning.start(top, u, first);
        rows(turning, straight, first, end_u);
        y = end_u;
    }
    if (end_w > y) {
        turning.start(u, w, y);
        rows(turning, straight, y, end_w);
    }
    return true;
}

} // namespace

bool qvSoftwareShader::scan_planar_triangle(const gsPlanarCorner* const* corners,
                                            gsPlanarColours& colours, double scale,
                                            const qvIntBox2& viewport) {
    gsShadePlanes planes;
    if (!the_in_place) {
        return scan_planar(corners, colours, scale, viewport, planes,
                           [&](int y, int lx, int rx) { planar_span(planes, y, lx, rx); });
    }
    // In the driver's own rows, colour is worked out only for the pixels that pass the depth
    // test. Each value is stepped from the span's start, so a colour first needed at pixel k is
    // the one that stepping every pixel would have reached there.
    gsZbuffer& depth_rows = *the_rows.depths;
    gsZbuffer& pixel_rows = *the_rows.pixels;
    const bool encoded = the_dithering || the_reversed_layout;
    const auto span = [&](int y, int lx, int rx) __attribute__((always_inline)) {
        if (!planes.depth_filled)
            planes.fill_depth();
        const double u = lx + 0.5 - planes.x0, v = y + 0.5 - planes.y0;
        double depth = planes.at[0] + planes.dx[0] * u + planes.dy[0] * v;
        const double depth_step = planes.dx[0];
        qvLong* const depths = depth_rows.valid_row(y) + lx;
        qvLong* pixels = nullptr;
        double r = 0, g = 0, b = 0;
        int colour_at = 0;
        const int count = rx - lx + 1;
        for (int k = 0; k < count; ++k) {
            const qvLong d = ut_saturate<qvLong>(depth);
            depth += depth_step;
            if (depths[k] < d)
                continue;
            depths[k] = d;
            if (!pixels) {
                pixels = pixel_rows.valid_row(y) + lx;
                if (!planes.colour_filled)
                    planes.fill_colour();
                r = planes.at[1] + planes.dx[1] * u + planes.dy[1] * v;
                g = planes.at[2] + planes.dx[2] * u + planes.dy[2] * v;
                b = planes.at[3] + planes.dx[3] * u + planes.dy[3] * v;
            }
            for (; colour_at < k; ++colour_at) {
                r += planes.dx[1];
                g += planes.dx[2];
                b += planes.dx[3];
            }
            if (encoded) {
                gsSPolygonVertex p;
                p[qvSPOLYGON_MASK_R] = r;
                p[qvSPOLYGON_MASK_G] = g;
                p[qvSPOLYGON_MASK_B] = b;
                pixels[k] = encode_fast(lx + k, y, p);
            } else {
                pixels[k] =
                    qvLong(gsVellImageCoder::encode(fast_byte(r), fast_byte(g), fast_byte(b), 0));
            }
        }
    };
    return scan_planar(corners, colours, scale, viewport, planes, span);
}

bool gsShadePlanes::make(const gsPlanarCorner* const* triangle, gsPlanarColours& rgb,
                         double colour_scale) {
    corners = triangle;
    colours = &rgb;
    scale = colour_scale;
    depth_filled = colour_filled = false;
    const gsPlanarCorner& a = *triangle[0];
    const gsPlanarCorner& b = *triangle[1];
    const gsPlanarCorner& c = *triangle[2];
    x0 = a.x;
    y0 = a.y;
    e1x = b.x - x0;
    e1y = b.y - y0;
    e2x = c.x - x0;
    e2y = c.y - y0;
    const double cross = e1x * e2y - e1y * e2x;
    // Slivers thinner than this are left to the edges, whose steps stay within their ends.
    if (!(std::abs(cross) >= 1e-3))
        return false;
    inverse = 1 / cross;
    return true;
}

void gsShadePlanes::fill_depth() {
    const double from = corners[0]->z;
    const double d1 = corners[1]->z - from, d2 = corners[2]->z - from;
    at[0] = from;
    dx[0] = (d1 * e2y - d2 * e1y) * inverse;
    dy[0] = (d2 * e1x - d1 * e2x) * inverse;
    depth_filled = true;
}

void gsShadePlanes::fill_colour() {
    const double* rgb[3];
    colours->colours(rgb);
    const double* a = rgb[0];
    const double* b = rgb[1];
    const double* c = rgb[2];
    for (int k = 0; k < 3; ++k) {
        const double from = a[k] * scale;
        const double d1 = b[k] * scale - from, d2 = c[k] * scale - from;
        at[k + 1] = from;
        dx[k + 1] = (d1 * e2y - d2 * e1y) * inverse;
        dy[k + 1] = (d2 * e1x - d1 * e2x) * inverse;
    }
    colour_filled = true;
}

void qvSoftwareShader::planar_span(gsShadePlanes& planes, int y, int lx, int rx) {
    if (!planes.depth_filled)
        planes.fill_depth();
    if (!planes.colour_filled)
        planes.fill_colour();
    const int count = rx - lx + 1;
    gsSPolygonVertex p, dp;
    const double u = lx + 0.5 - planes.x0, v = y + 0.5 - planes.y0;
    for (int k = 0; k < 4; ++k) {
        const int f = plane_fields[k];
        p[f] = planes.at[k] + planes.dx[k] * u + planes.dy[k] * v;
        dp[f] = planes.dx[k];
    }
    constexpr int span = planar_mask & ~(sx_bit | sy_bit);
    SpanRows& rows = span_rows();
    grow(rows.pixels, count);
    grow(rows.depths, count);
    if (static_cast<int>(rows.written.size()) < count)
        rows.written.resize(count);
    shade_span<true, false, true, false, span>(y, lx, count, p, dp, span);
}

void qvSoftwareShader::write_runs(int lx, int y, int count) {
    SpanRows& rows = span_rows();
    const unsigned char* const written = rows.written.data();
    int k = 0;
    while (k < count) {
        if (!written[k]) {
            ++k;
            continue;
        }
        const int start = k;
        while (k < count && written[k])
            ++k;
        the_driver->write_pixels_row(lx + start, y, rows.pixels.data() + start, k - start);
    }
}

qvLong qvSoftwareShader::encode(int x, int y, const double* rgb) const {
    if (the_reversed_layout) {
        const auto byte = [](double c) { return ut_saturate(c * 255 + 0.5) & 0xFF; };
        return byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
    }
    if (!the_encoding)
        return gsVellImageCoder::rgb_to_pixel(0, rgb);
    if (the_dithering)
        return the_approximation->dither(x, y, rgb);
    return the_approximation->approx(rgb[0], rgb[1], rgb[2]);
}

qvLong qvSoftwareShader::encode_fast(int x, int y, const gsSPolygonVertex& p) const {
    short colour[3] = {static_cast<short>(ut_saturate(p[qvSPOLYGON_MASK_R])),
                       static_cast<short>(ut_saturate(p[qvSPOLYGON_MASK_G])),
                       static_cast<short>(ut_saturate(p[qvSPOLYGON_MASK_B]))};
    if (the_dithering)
        return the_approximation->dither(x, y, colour);
    if (the_reversed_layout)
        std::swap(colour[0], colour[2]);
    return gsVellImageCoder::rgb_to_pixel(0, colour);
}

void qvSoftwareShader::calculate_eye(const qvShadingContext& context,
                                     const gsSPolygonVertex& vertex, double* eye) {
    const qvCamera& camera = context.camera();
    giVector3 e;
    if (context.reflection_model() == qvREFLECTION_SPECULAR || !camera.perspective()) {
        // The camera keeps the normal as the application gave it, of any length.
        e = camera.normal().unit();
    } else {
        const giPoint3 at(vertex[qvSPOLYGON_MASK_X], vertex[qvSPOLYGON_MASK_Y],
                          vertex[qvSPOLYGON_MASK_Z]);
        e = (camera.eye_point() - at).unit();
    }
    eye[0] = e.x;
    eye[1] = e.y;
    eye[2] = e.z;
}

int qvSoftwareShader::row_capacity() {
    return static_cast<int>(span_rows().pixels.size());
}

void qvSoftwareShader::print(std::ostream& out, int) const {
    qvPrintFrame(out, "qvSoftwareShader", *this)
        .line("the_driver is ", static_cast<const void*>(the_driver))
        .line("the_begun is ", the_begun)
        .line("the_fast_path is ", the_fast_path)
        .line("row capacity is ", row_capacity());
}
