// Whole scenes from the fuzzer's bytes: a few structures holding elements of every kind, with
// calls between them (a structure's calls to itself included) and null elements, drawn, picked,
// highlighted, flattened, measured, printed, copied and edited. Nothing may crash, and once the
// library is closed no counted object may be left alive.

#include <qvs/base/error.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/name_set.h>
#include <qvs/driver/explode_window.h>
#include <qvs/driver/opengl/gl_display_list_compiler.h>
#include <qvs/driver/pick_details.h>
#include <qvs/driver/plot_window.h>
#include <qvs/driver/window.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/element_store.h>
#include <qvs/element/index_attributes.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/local_transform.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/name_set_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polygon_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/element/structure_store.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_nurb_surf.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/platform/curve/wbx_nurb_curve.h>
#include <qvs/platform/curve/wbx_nurb_surf.h>
#include <qvs/platform/geometry/tri_block.h>
#include <qvs/platform/topology/top_face.h>
#include <qvs/platform/topology/top_topology.h>
#include <qvs/render/camera.h>
#include <qvs/render/highlight.h>
#include <qvs/render/pick_path.h>
#include <qvs/render/render_actions.h>
#include <qvs/render/renderer.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/system/system.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/point_cloud_acc.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

#include "element/structure_walk.h"
#include "scene_ops.h"
#include "scratch_folder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstring>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <span>
#include <streambuf>
#include <type_traits>
#include <vector>

namespace {

/// The fuzzer's bytes, read from the front; past the end every byte reads as 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : the_data(data, size) {}

    bool empty() const { return the_at >= the_data.size(); }
    std::uint8_t byte() { return empty() ? 0 : the_data[the_at++]; }
    int below(int n) { return byte() % n; }

    double number() {
        switch (const std::uint8_t code = byte()) {
        case scene_zero:
            return 0;
        case scene_nan:
            return std::numeric_limits<double>::quiet_NaN();
        case scene_infinity:
            return std::numeric_limits<double>::infinity();
        case scene_minus_infinity:
            return -std::numeric_limits<double>::infinity();
        case scene_huge:
            return 1e300;
        case scene_minus_huge:
            return -1e300;
        case scene_tiny:
            return std::numeric_limits<double>::denorm_min();
        case scene_raw_double: {
            std::uint8_t raw[sizeof(double)];
            for (std::uint8_t& b : raw)
                b = byte();
            double value;
            std::memcpy(&value, raw, sizeof value);
            return value;
        }
        default:
            // Small values round the origin, in steps of a quarter.
            return (int(code) - 128) * 0.25;
        }
    }
    giPoint3 point() {
        const double x = number(), y = number();
        return {x, y, number()};
    }
    /// A point of a curve. Its polygonisers make as many chords as the tolerance asks, which for
    /// a curve a thousand million million times the view's size is more than can be drawn in
    /// time; NaN still comes through.
    giPoint3 curve_point() {
        const giPoint3 p = point();
        return {bounded(p.x), bounded(p.y), bounded(p.z)};
    }
    static double bounded(double value) { return std::clamp(value, -1e4, 1e4); }
    giVector3 vector() {
        const giPoint3 p = point();
        return {p.x, p.y, p.z};
    }
    gsColour colour() {
        const double r = number(), g = number();
        return gsColour(r, g, number());
    }
    /// A value of a type that a constructor asks for: a number for a floating type, a byte for
    /// the others.
    template <class T>
    T as() {
        if constexpr (std::is_same_v<T, bool>) {
            return byte() & 1;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(below(12));
        } else if constexpr (std::is_floating_point_v<T>) {
            // Past the float's range is infinity, as a float has it.
            const double value = number();
            return std::isfinite(value) && std::abs(value) > std::numeric_limits<T>::max()
                       ? std::copysign(std::numeric_limits<T>::infinity(), value)
                       : static_cast<T>(value);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(int(byte()) - 64);
        } else if constexpr (std::is_same_v<T, gsColour>) {
            return colour();
        } else if constexpr (std::is_same_v<T, giVector3>) {
            return vector();
        } else if constexpr (std::is_same_v<T, giVector2>) {
            const double x = number();
            return giVector2(x, number());
        } else {
            return point();
        }
    }

    std::vector<giPoint3> points(int most) {
        std::vector<giPoint3> made(below(most + 1));
        for (giPoint3& p : made)
            p = point();
        return made;
    }

private:
    std::span<const std::uint8_t> the_data;
    std::size_t the_at = 0;
};

/// An argument of whatever type a constructor of an attribute asks for, read from the bytes.
struct Argument {
    Bytes& bytes;

    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, gsColour> ||
        std::same_as<T, giVector3> || std::same_as<T, giVector2> || std::same_as<T, giPoint3>
    operator T() const { return bytes.as<T>(); }
};

/// An attribute of the class made by the first of its constructors, by number of arguments,
/// that takes numbers, enums, colours, points or vectors alone; its default when it has none.
template <class Attribute>
qvGraphicalElement* arbitrary(Bytes& bytes) {
    const Argument a{bytes};
    if constexpr (std::is_constructible_v<Attribute, Argument>)
        return new Attribute(a);
    else if constexpr (std::is_constructible_v<Attribute, Argument, Argument>)
        return new Attribute(a, a);
    else if constexpr (std::is_constructible_v<Attribute, Argument, Argument, Argument>)
        return new Attribute(a, a, a);
    else if constexpr (std::is_constructible_v<Attribute, Argument, Argument, Argument, Argument>)
        return new Attribute(a, a, a, a);
    else
        return qvS::element_store()->newed_default_attribute(Attribute::static_type);
}

using Maker = qvGraphicalElement* (*)(Bytes&);

template <class... Attributes>
constexpr std::array<Maker, sizeof...(Attributes)> makers() {
    return {&arbitrary<Attributes>...};
}

/// Every class of attribute, as the library registers them.
constexpr auto attribute_makers =
    makers<qvLightSetIndex, qvLightState, qvLineColour, qvLineStyle, qvLineWidth, qvMarkerType,
           qvMarkerColour, qvMarkerScale, qvMarkerPrecision, qvInteriorStyle, qvPolygonMode, qvSLP,
           qvTextFontIndex, qvCharHeight, qvCharSpacing, qvCharExpansion, qvCharUpVector,
           qvCharLineWidth, qvTextPath, qvTextPrecision, qvTextAlignment, qvTextColour,
           qvTextCurveApprox, qvTextKerning, qvHatchStyle, qvACharHeight, qvACharUpVector,
           qvATextPath, qvATextAlignment, qvATextStyle, qvShadingMethod, qvReflectionModel,
           qvSurfColour, qvBackFaceSurfColour, qvBackFaceFlag, qvTriangleBlockShading,
           qvZbufferFlag, qvReflectionAttributes, qvBackFaceReflectionAttributes, qvTextureFlag,
           qvTextureCoordGen, qvTexture, qvSurfCharacteristic, qvCurveApprox, qvSurfApprox,
           qvSurfDrawStyle, qvColourApproximationIndex, qvCameraIndex, qvPickID, qvAddToNameSet,
           qvRemoveFromNameSet, qvPointCloudAtts, qvLocalTransform, qvDrawQuality>();

/// An edit of a structure at its cursor, made after the first drawing.
struct Edit {
    qvClientStructure* structure;
    int position;
    int kind; // 0 insert, 1 replace, 2 delete
};

constexpr int most_structures = 4;

/// The most lines that the harness's renderers turn a curve, or a glyph, into.
constexpr int most_lines = 64;

/// The structures of one scene, and what their elements read.
class Scene {
public:
    explicit Scene(Bytes& bytes) {
        const std::uint8_t first = bytes.byte();
        const int count = 1 + first % most_structures;
        the_settings = bytes.byte();
        for (int i = 0; i < count; ++i)
            the_structures.emplace_back(new qvClientStructure);
        for (auto& structure : the_structures)
            structure->reference();
        qvClientStructure* filling = the_structures.front();
        int index = 0;
        while (!bytes.empty()) {
            const int op = bytes.byte() % scene_op_count;
            if (op == scene_next_structure) {
                index = (index + 1) % count;
                filling = the_structures[index];
            } else if (op == scene_edit) {
                the_edits.push_back({filling, bytes.byte(), bytes.below(3)});
            } else if (op == scene_zone) {
                const giPoint3 low = bytes.point();
                filling->zone(giBox3(low, bytes.point()));
            } else if (op == scene_left_out) {
                the_left_out.push_back(qvGraphicalElementType(qvMAX_ATTRIBUTE + 1 + bytes.byte()));
            } else {
                filling->add_last(element(op, bytes));
            }
        }
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Empties every structure, so that calls between them hold none of them, and lets go.
    ~Scene() {
        for (qvClientStructure* structure : the_structures)
            structure->clear();
        for (qvClientStructure* structure : the_structures)
            structure->unreference();
    }

    qvClientStructure* root() const { return the_structures.front(); }
    const std::vector<qvClientStructure*>& structures() const { return the_structures; }
    const std::vector<Edit>& edits() const { return the_edits; }
    /// The primitive types that the measures of the structures leave out.
    const std::vector<qvGraphicalElementType>& left_out() const { return the_left_out; }
    bool has(SceneSettings setting) const { return the_settings & setting; }
    bool perspective_first() const { return the_settings & 1; }
    bool culling_first() const { return the_settings & 2; }

    /// How many elements a walk from one of the structures visits, at most, when it goes as deep
    /// as the renderer does, a curve or surface counting as the lines it may be drawn with; a
    /// network that calls itself often enough would take too long to draw. Every structure is
    /// measured, copied and printed as a root of its own.
    long visits() const {
        const int deepest = qvRenderer::max_stack_depth() - 1;
        std::vector<std::vector<long>> at(the_structures.size(), std::vector<long>(deepest + 2, 0));
        for (int depth = deepest; depth >= 1; --depth) {
            for (std::size_t s = 0; s < the_structures.size(); ++s) {
                const qvClientStructure& structure = *the_structures[s];
                long total = 0;
                for (int i = 0; i < structure.nelements(); ++i) {
                    const qvGraphicalElement* element = structure.element(i);
                    total += weight(element);
                    if (const qvStructure* called = qv_called_structure(element))
                        total += at[index_of(called)][depth + 1];
                }
                at[s][depth] = std::min(total, 1L << 40);
            }
        }
        long most = 0;
        for (const std::vector<long>& from : at)
            most = std::max(most, from[1]);
        return most;
    }

private:
    /// What drawing an element costs, in elements: a curve is polygonised anew at each scale it
    /// is reached at, into as many lines as the coarse approximation allows, and a surface's
    /// outline and tessellation are made of such curves.
    static long weight(const qvGraphicalElement* element) {
        if (!element)
            return 1;
        switch (element->type()) {
        case qvCURVE:
        case qvNURB_CURVE:
        case qvBEZ_CURVE:
        case qvCONIC_CURVE:
            return curve_weight;
        case qvCURVE_ON_SURF:
        case qvSURF:
        case qvFACE:
        case qvNURB_SURF:
        case qvBEZ_SURF:
            return 4 * curve_weight;
        default:
            return 1;
        }
    }
    static constexpr long curve_weight = 16;

    std::size_t index_of(const qvStructure* structure) const {
        for (std::size_t s = 0; s < the_structures.size(); ++s)
            if (the_structures[s] == structure)
                return s;
        return 0;
    }

    qvGraphicalElement* element(int op, Bytes& bytes) {
        const qvElementStore& store = *qvS::element_store();
        switch (op) {
        case scene_null:
            return nullptr;
        case scene_call: {
            auto* call = new qvStructureCall(the_structures[bytes.below(the_structures.size())]);
            const std::uint8_t properties = bytes.byte();
            call->set_property(qvSTRUCTURE_CALL_PROPERTY_NO_FLATTEN, properties & 1);
            call->set_property(qvSTRUCTURE_CALL_PROPERTY_FLATTEN_AS_DISPLIST,
                               (properties >> 1) & 1);
            return call;
        }
        case scene_default:
            return coarse(store.newed_default_attribute(
                store.attribute_type(bytes.below(store.max_attributes()))));
        case scene_transform: {
            const int kind = bytes.below(4);
            const auto type = static_cast<qvXformType>(bytes.below(qvMAX_XFORM_TYPE + 1));
            const double a = bytes.number(), b = bytes.number(), c = bytes.number();
            const giXform3 xform =
                kind == 0   ? giXform3(giXformTranslate, a, b, c)
                : kind == 1 ? giXform3(giXformScale, a, b, c)
                : kind == 2 ? giXform3(giXformRotate, giAngle(giAngleDegrees, a), giAxisZ)
                            : giXform3(giXformIdentity);
            return new qvLocalTransform(xform, type);
        }
        case scene_view_shift:
            return new qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, bytes.vector());
        case scene_line_colour:
            return new qvLineColour(bytes.colour());
        case scene_marker_colour:
            return new qvMarkerColour(bytes.colour());
        case scene_text_colour:
            return new qvTextColour(bytes.colour());
        case scene_surf_colour:
            return new qvSurfColour(bytes.colour());
        case scene_line_width:
            return new qvLineWidth(bytes.number());
        case scene_line_style:
            return new qvLineStyle(
                static_cast<qvLineStyleType>(bytes.below(qvMAX_LINE_STYLE_TYPE)));
        case scene_marker_type:
            return new qvMarkerType(static_cast<qvMarkerSymbol>(bytes.below(qvMAX_MARKER_SYMBOL)));
        case scene_marker_scale:
            return new qvMarkerScale(bytes.number());
        case scene_char_height:
            return new qvCharHeight(bytes.number());
        case scene_interior_style:
            return new qvInteriorStyle(
                static_cast<qvInteriorStyleType>(bytes.below(qvMAX_INTERIOR_STYLE_TYPE)));
        case scene_polyline: {
            const std::vector<giPoint3> corners = bytes.points(4);
            return new qvPolyline(utCOPY, csPolyline3(std::span<const giPoint3>(corners)));
        }
        case scene_line: {
            const giPoint3 from = bytes.point();
            return new qvLine(from, bytes.point());
        }
        case scene_markers: {
            const std::vector<giPoint3> at = bytes.points(4);
            auto* markers = new qvMarkers(0, 4);
            for (int i = 0; i < int(at.size()); ++i)
                markers->set_point(i, at[i]);
            return markers;
        }
        case scene_text: {
            const giPoint3 at = bytes.point();
            const giVector3 one = bytes.vector(), two = bytes.vector();
            return new qvText(at, one, two, bytes.below(2) ? "walk" : "");
        }
        case scene_annotation: {
            const giPoint3 at = bytes.point();
            return new qvAnnotationText(at, bytes.below(2) ? "walk" : "");
        }
        case scene_triangle_block:
            return triangle_block(bytes);
        case scene_conic: {
            const giPoint3 start = bytes.curve_point(), middle = bytes.curve_point(),
                           end = bytes.curve_point();
            return new qvConicCurve(start, middle, end, Bytes::bounded(bytes.number()));
        }
        case scene_nurb_curve: {
            const int order = 2 + bytes.below(3);
            const int count = order + bytes.below(3);
            std::vector<giPoint3> control(count);
            for (giPoint3& p : control)
                p = bytes.curve_point();
            std::vector<double> knots(count + order);
            for (double& knot : knots)
                knot = Bytes::bounded(bytes.number());
            return new qvNurbCurve(count, order, control.data(), knots.data());
        }
        case scene_bezier: {
            std::vector<giPoint3> control = bytes.points(4);
            for (giPoint3& p : control)
                p = {Bytes::bounded(p.x), Bytes::bounded(p.y), Bytes::bounded(p.z)};
            return new qvBezCurve(int(control.size()), control.data());
        }
        case scene_point_cloud: {
            auto& cloud = the_clouds.emplace_back(std::make_unique<giBoxArrPoint3>());
            for (const giPoint3& p : bytes.points(4))
                cloud->append(p);
            return new qvPointCloud(gsPrf<gsPointCloudAcc>(new gsContainerPointCloudAcc(
                1, cloud.get(), nullptr, nullptr, nullptr, {}, {}, 1 + bytes.below(3))));
        }
        case scene_box: {
            const giPoint3 low = bytes.point();
            return new qvBox3(giBox3(low, bytes.point()));
        }
        case scene_label:
            return new qvLabel(bytes.byte());
        case scene_lock:
            return new qvLockAttribute(store.attribute_type(bytes.below(store.max_attributes())));
        case scene_unlock:
            return new qvUnlockAttribute(store.attribute_type(bytes.below(store.max_attributes())));
        case scene_add_names:
            return new qvAddToNameSet(qvNameSet(bytes.below(4)));
        case scene_remove_names:
            return new qvRemoveFromNameSet(qvNameSet(bytes.below(4)));
        case scene_pick_id:
            return new qvPickID(bytes.byte());
        case scene_application_data:
            return new qvApplicationData(qvAPPLICATION_OWNER_QVS, bytes.below(3), bytes.byte());
        case scene_text2d: {
            const giPoint3 at = bytes.point();
            return new qvText2D(giPoint2(at.x, at.y), bytes.below(2) ? "walk" : "");
        }
        case scene_box2: {
            const double x0 = bytes.number(), y0 = bytes.number(), x1 = bytes.number();
            return new qvBox2(giBox2(x0, y0, x1, bytes.number()));
        }
        case scene_polyline3:
            return point_list<qvPolyline3>(bytes);
        case scene_polymark3:
            return point_list<qvPolymark3>(bytes);
        case scene_float_polyline3:
            return new qvFloatPolyline3(floats(bytes));
        case scene_float_polymark3:
            return new qvFloatPolymark3(floats(bytes));
        case scene_bez_surf: {
            const int nu = bytes.below(4), nv = bytes.below(4);
            std::vector<giPoint3> control(nu * nv);
            for (giPoint3& p : control)
                p = bytes.curve_point();
            return new qvBezSurf(nu, nv, control.empty() ? nullptr : control.data());
        }
        case scene_nurb_surf:
            return nurb_surface(bytes);
        case scene_app_primitive: {
            the_boxes.push_back(box(bytes));
            return new qvAppCallbackPrimitive(
                nullptr,
                [](const qvAppCallbackPrimitive* self) {
                    return *static_cast<const giBox3*>(self->get_user_data());
                },
                &the_boxes.back());
        }
        case scene_kernel:
            return kernel_shape(bytes);
        case scene_attribute:
            return coarse(attribute_makers[bytes.below(attribute_makers.size())](bytes));
        case scene_displist_element:
            return new qvDispListAppElement(nullptr, box(bytes), 0, 0);
        default:
            return nullptr;
        }
    }

    /// The element, or in place of a curve approximation that allows more lines than the
    /// harness draws with, the same approximation within that many.
    static qvGraphicalElement* coarse(qvGraphicalElement* element) {
        if (const auto* approx = dynamic_cast<const qvCurveApprox*>(element)) {
            if (approx->has_max_lines_per_curve() && approx->max_lines_per_curve() <= most_lines)
                return element;
            auto* bounded = new qvCurveApprox(approx->approx_type(), approx->value(), most_lines);
            delete element;
            return bounded;
        }
        if (const auto* approx = dynamic_cast<const qvTextCurveApprox*>(element)) {
            if (approx->max_lines_per_char() > 0 && approx->max_lines_per_char() <= most_lines)
                return element;
            auto* bounded =
                new qvTextCurveApprox(approx->approx_type(), approx->value(), most_lines);
            delete element;
            return bounded;
        }
        return element;
    }

    static giBox3 box(Bytes& bytes) {
        const giPoint3 low = bytes.point();
        return giBox3(low, bytes.point());
    }

    template <class List>
    static qvGraphicalElement* point_list(Bytes& bytes) {
        const std::vector<giPoint3> at = bytes.points(4);
        auto* list = new List(gsFIXED_SIZE, int(at.size()));
        for (int i = 0; i < int(at.size()); ++i)
            list->set_point(i, at[i]);
        return list;
    }

    static giFloatArray3coPageArrcoPrf floats(Bytes& bytes) {
        auto made = std::make_shared<giFloatArray3coPageArr>();
        for (const giPoint3& p : bytes.points(4))
            made->append({float(p.x), float(p.y), float(p.z)});
        return made;
    }

    /// What a NURBS surface is made of: orders, counts, points and knots.
    struct SurfaceData {
        int u_order, v_order, nu, nv;
        std::vector<giPoint3> control;
        std::vector<double> u_knots, v_knots;
    };

    static SurfaceData surface_data(Bytes& bytes) {
        SurfaceData made;
        made.u_order = 2 + bytes.below(2);
        made.v_order = 2 + bytes.below(2);
        made.nu = made.u_order + bytes.below(2);
        made.nv = made.v_order + bytes.below(2);
        made.control.resize(made.nu * made.nv);
        for (giPoint3& p : made.control)
            p = bytes.curve_point();
        made.u_knots.resize(made.nu + made.u_order);
        made.v_knots.resize(made.nv + made.v_order);
        for (std::vector<double>* knots : {&made.u_knots, &made.v_knots})
            for (double& knot : *knots)
                knot = Bytes::bounded(bytes.number());
        return made;
    }

    static qvGraphicalElement* nurb_surface(Bytes& bytes) {
        const SurfaceData s = surface_data(bytes);
        return new qvNurbSurf(s.nu, s.nv, s.u_order, s.v_order, s.control.data(), s.u_knots.data(),
                              s.v_knots.data());
    }

    /// A curve, surface, curve on a surface or face of the kernel.
    static qvGraphicalElement* kernel_shape(Bytes& bytes) {
        const int kind = bytes.below(4);
        const int degree = bytes.below(5) - 1;
        std::vector<giPoint3> control(degree + 1);
        for (giPoint3& p : control)
            p = bytes.curve_point();
        const wbxCurvePtr3 curve(new wbxBezCurve3(degree, control.data()));
        if (kind == 0)
            return new qvCurve(curve);
        const SurfaceData s = surface_data(bytes);
        const wbxSurfPtr surface(
            new wbxNurbSurf(csNurbSurf(s.nu, s.nv, s.u_order, s.v_order, s.control.data(),
                                       s.u_knots.data(), s.v_knots.data())));
        if (kind == 1)
            return new qvSurf(surface);
        if (kind == 2)
            return new qvCurveOnSurf(curve, surface);
        // A face without loops: the whole of its surface.
        const topTopologyPtr topology(new topTopology);
        return new qvFace(topology->add_face(surface), topology);
    }

    static qvGraphicalElement* triangle_block(Bytes& bytes) {
        auto* mesh = new giTriBlock;
        const std::vector<giPoint3> nodes = bytes.points(4);
        for (const giPoint3& p : nodes)
            mesh->add_node(p);
        const int triangles = bytes.below(4);
        const int n = int(nodes.size());
        for (int i = 0; i < triangles; ++i) {
            // Now and then a corner past the nodes.
            const int a = bytes.below(n + 2) - 1, b = bytes.below(n + 1), c = bytes.below(n + 1);
            mesh->add_triangle(a, b, c);
        }
        return new qvTriangleBlock(mesh, 1);
    }

    std::uint8_t the_settings = 0;
    // The points outlive the clouds that read them, and the boxes the primitives that give them.
    std::vector<std::unique_ptr<giBoxArrPoint3>> the_clouds;
    std::deque<giBox3> the_boxes;
    std::vector<qvClientStructure*> the_structures;
    std::vector<Edit> the_edits;
    std::vector<qvGraphicalElementType> the_left_out;
};

constexpr double half = 100;

/// Gives the renderer a window of 200 pixels square and a camera that sees world x and y from
/// -100 to 100, in parallel or in perspective.
void aim(qvRenderer& renderer, bool perspective) {
    auto* camera = new qvCamera(1, 0);
    renderer.size(giBox2(0, 0, 2 * half, 2 * half));
    renderer.set_camera(camera, 0);
    camera->orientation({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    camera->view_window({-half, -half, half, half});
    camera->front_back_plane(100, -100);
    if (perspective) {
        camera->perspective(1);
        camera->proj_ref_point({0, 0, 300});
    }
}

/// The element kinds of a structure in order, a null as -2, to see that an edit was undone.
std::vector<int> kinds_of(const qvClientStructure& structure) {
    std::vector<int> kinds;
    for (int i = 0; i < structure.nelements(); ++i)
        kinds.push_back(structure.element(i) ? structure.element(i)->type() : -2);
    return kinds;
}

std::vector<std::vector<int>> kinds_of(const Scene& scene) {
    std::vector<std::vector<int>> kinds;
    for (const qvClientStructure* structure : scene.structures())
        kinds.push_back(kinds_of(*structure));
    return kinds;
}

void require(bool holds) {
    if (!holds)
        __builtin_trap();
}

/// Highlights the picked primitive after it has been made null, which leaves the structure as it
/// is, and puts the primitive back.
void highlight_nulled(qvRenderer& renderer, qvPickPath& path, qvStructureStore& store) {
    const gsPickPathElement& last = path.element(path.num_elements() - 1);
    auto& structure = static_cast<qvClientStructure&>(*last.structure());
    const qvHandle<qvGraphicalElement> picked(structure.element(last.pos()));
    const std::vector<int> kinds = kinds_of(structure);
    structure.position(last.pos());
    structure.edit_mode(qvREPLACE);
    structure.add(static_cast<qvGraphicalElement*>(nullptr));
    const qvHandle<qvHighlightPickPath> highlighter(
        new qvHighlightPickPath(&store, &renderer, &path, gsColour(1, 0, 0), 0, 0));
    highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
    require(structure.element(last.pos()) == nullptr);
    highlighter->unedit();
    structure.position(last.pos());
    structure.add(picked.get());
    structure.edit_mode(qvINSERT);
    require(kinds_of(structure) == kinds);
}

/// Picks at the middle and a corner, and highlights the first path found in each way.
void pick_and_highlight(qvRenderer& renderer, Scene& scene, qvStructureStore& store) {
    qvStructure* root = scene.root();
    const gsDCPickAperture apertures[] = {{giPoint2(half, half), 8.0}, {giPoint2(30, 170), 4.0}};
    for (const gsDCPickAperture& aperture : apertures) {
        int count = -1;
        qvPickStatus status = qvNO_PICK;
        qvPickMoreStatus more = qvNO_MORE_HITS;
        delete renderer.pick_all(root, qvPICK_ALL, aperture, 5, &count, &status, &more);
        require(count >= 0);
        const qvHandle<qvPickPath> path(renderer.pick_one(root, qvPICK_FIRST, aperture, &status));
        if (!path)
            continue;
        const std::vector<std::vector<int>> before = kinds_of(scene);
        if (scene.has(scene_null_picked))
            highlight_nulled(renderer, *path, store);
        for (const qvHighlightMode mode : {qvHIGHLIGHT_PRIMITIVE, qvHIGHLIGHT_STRUCTURE}) {
            const qvHandle<qvHighlightPickPath> highlighter(new qvHighlightPickPath(
                &store, &renderer, path.get(), qvDOTTED_LINE, gsColour(1, 0, 0), 1, 1));
            highlighter->edit(mode);
            renderer.render_network(root);
            highlighter->render_elements();
            highlighter->unedit();
            highlighter->render_elements();
            require(kinds_of(scene) == before);
        }
    }
    const qvHandle<qvHighlightStructure> whole(
        new qvHighlightStructure(&store, &renderer, root, 1, 1));
    const std::vector<std::vector<int>> before = kinds_of(scene);
    whole->edit();
    renderer.render_network(root);
    whole->unedit();
    require(kinds_of(scene) == before);
}

/// Draws the scene through every render action, and the flat structure it makes.
void flatten(qvRenderer& renderer, Scene& scene) {
    qvStructure* root = scene.root();
    const qvHandle<qvClientStructure> flat(new qvClientStructure);
    {
        gsStructureFlattener flattener(root, flat.get(), 1e9);
        renderer.render_action(&flattener);
        renderer.render_network(root);
        flattener.flat_root_matches();
    }
    renderer.render_network(flat.get());
    gsStructureCallibration calibration(1e9);
    gsStructureSkipper skipper(3, 0.0);
    gsStructureSlicer slicer(4);
    gsRenderAction* const actions[] = {&calibration, &skipper, &slicer};
    for (gsRenderAction* action : actions) {
        slicer.next_slice();
        renderer.render_action(action);
        renderer.render_network(root);
    }
    flat->clear();
}

/// Draws and picks the scene on one renderer in each projection, with culling on and off.
void draw_on(qvRenderer& renderer, Scene& scene, qvStructureStore& store, bool everything) {
    // Coarse curves by default: the walks reach a curve at many scales, and each polygonises it.
    const qvHandle<qvCurveApprox> curves(
        new qvCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 2.0, most_lines));
    const qvHandle<qvTextCurveApprox> glyphs(
        new qvTextCurveApprox(qvCURVE_APPROX_DC_CHORDAL_DEV, 2.0, most_lines));
    renderer.set_in_pipeline_context(curves.get());
    renderer.set_in_pipeline_context(glyphs.get());
    renderer.everything_pickable(scene.has(scene_pick_names_only) ? 0 : 1);
    renderer.set_only_pick_first_in_struct(scene.has(scene_only_first_in_structure));
    if (scene.has(scene_highlight_names))
        renderer.name_set(0).add(1);
    if (scene.has(scene_invisible_names))
        renderer.name_set(2).add(2);
    renderer.name_set(4).add(0);
    // A null camera empties its entry.
    renderer.set_camera(nullptr, 1);
    for (int pass = 0; pass < 4; ++pass) {
        aim(renderer, (pass & 1) != scene.perspective_first());
        const qvCullingMode culling =
            scene.has(scene_cull_debug) ? qvCULLING_DRAW_MODE_DEBUG : qvCULLING_DRAW_MODE_ENABLED;
        renderer.set_culling_mode(
            ((pass >> 1) != 0) != scene.culling_first() ? culling : qvCULLING_DRAW_MODE_DISABLED);
        renderer.render_network(scene.root());
        if (everything || pass == 0) {
            pick_and_highlight(renderer, scene, store);
            flatten(renderer, scene);
        }
    }
}

/// Whether two boxes of one network agree. A curve's box is that of its outline, drawn to a
/// tolerance that is finer once the curve has been drawn, so each side may differ by a few
/// hundredths of the box's size; NaN agrees with NaN.
bool same_box(const giBox3& a, const giBox3& b) {
    if (std::memcmp(&a, &b, sizeof a) == 0)
        return true;
    if (a.empty() || b.empty())
        return a.empty() == b.empty();
    const double ends_a[] = {a.min.x, a.min.y, a.min.z, a.max.x, a.max.y, a.max.z};
    const double ends_b[] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
    double size = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (std::isfinite(ends_a[axis + 3] - ends_a[axis]))
            size = std::max(size, ends_a[axis + 3] - ends_a[axis]);
    const double slack = 1 + size / 20;
    for (int i = 0; i < 6; ++i) {
        const double x = ends_a[i], y = ends_b[i];
        if (!(x == y || (std::isnan(x) && std::isnan(y)) || std::abs(x - y) <= slack))
            return false;
    }
    return true;
}

/// Every way of copying the network, measured and printed as the original is; a copy measures
/// as the original does.
void copy_and_measure(Scene& scene, qvStructureStore& store, std::ostream& out) {
    qvGraphicalElementTypecoSet left_out(4, 50);
    for (const qvGraphicalElementType type : scene.left_out())
        left_out.add(type);
    const giXform3 moved(giXformTranslate, 1, 2, 3);
    for (qvClientStructure* structure : scene.structures()) {
        structure->bounding_box();
        structure->bounding_box(giXform3(giXformScale, 2, 2, 2));
        structure->bounding_box(giXform3(giXformIdentity), left_out);
        qvDefaultBBoxMerger merger;
        structure->bounding_box(moved, left_out, merger);
        structure->find(qvLABEL, qvFORWARD, 1);
        structure->find(qvLINE_COLOUR, qvBACKWARD, 1);
        structure->print(out, 3, 1);
        structure->print(out, 10, 1);
        gsStructureToDispList::Counts counts{};
        gsStructureToDispList(structure).contains(counts.data());
        // A conic's box is that of its outline as last drawn, which a copy has not drawn, so the
        // copies are measured without conics.
        qvGraphicalElementTypecoSet compared(left_out), compared_all(4, 50);
        compared.add(qvCONIC_CURVE);
        compared_all.add(qvCONIC_CURVE);
        const giXform3 identity(giXformIdentity);
        const giBox3 box = structure->bounding_box(identity, compared_all);
        const giBox3 without = structure->bounding_box(identity, compared);
        const auto measures_as_original = [&](const qvStructure& copy) {
            const auto& client = static_cast<const qvClientStructure&>(copy);
            require(same_box(client.bounding_box(identity, compared_all), box));
            require(same_box(client.bounding_box(identity, compared), without));
        };
        for (int recursive = 0; recursive < 2; ++recursive) {
            const qvHandle<qvStructure> copy(structure->copy(&store, recursive));
            require(copy->equal_types(structure, 1) == 1);
            measures_as_original(*copy);
        }
        const qvHandle<qvStructure> shallow(structure->copy_shallow_and_structure_calls(&store));
        require(shallow->equal_types(structure, 1) == 1);
        measures_as_original(*shallow);
        for (const qvStructureCopy mode :
             {qvSTRUCTURE_COPY_SHALLOW, qvSTRUCTURE_COPY_DEEP, qvSTRUCTURE_COPY_VERY_DEEP}) {
            const qvHandle<qvClientStructure> into(new qvClientStructure);
            into->copy_elements(mode, structure, 0, structure->nelements());
            require(into->nelements() == structure->nelements());
            measures_as_original(*into);
        }
    }
}

/// The edits that the bytes asked for, each at its structure's cursor.
void edit(Scene& scene) {
    for (const Edit& edit : scene.edits()) {
        qvClientStructure& structure = *edit.structure;
        structure.position(edit.position % std::max(1, structure.nelements()));
        if (edit.kind == 2) {
            if (!structure.empty())
                structure.remove();
            continue;
        }
        structure.edit_mode(edit.kind == 1 ? qvREPLACE : qvINSERT);
        structure.add(edit.kind == 1 ? nullptr : new qvLineColour(gsColour(0, 1, 0)));
        structure.edit_mode(qvINSERT);
    }
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void run(const std::uint8_t* data, std::size_t size, const ScratchFolder& folder) {
    Bytes bytes(data, size);
    Scene scene(bytes);
    if (scene.visits() > 4000)
        return;
    NullBuffer nothing;
    std::ostream out(&nothing);
    const qvHandle<qvStructureStore> store(new qvStructureStore(qvCLIENT, nullptr));

    const qvHandle<qvTestWindow> test_window(new qvTestWindow);
    for (const qvDriverType type : {qvIMAGE_DRIVER, qvTEST_DRIVER}) {
        const qvHandle<qvRenderer> renderer(new qvRenderer(test_window.get(), type));
        draw_on(*renderer, scene, *store, type == qvIMAGE_DRIVER);
    }
    {
        const std::string plot = folder.path() + "/scene.plot";
        const qvHandle<qvPlotWindow> window(new qvPlotWindow(plot.c_str()));
        const qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvASCII_PLOT_DRIVER));
        draw_on(*renderer, scene, *store, false);
    }
    const qvHandle<qvClientStructure> exploded(new qvClientStructure);
    {
        const qvHandle<qvExplodeWindow> window(new qvExplodeWindow);
        window->structure(exploded.get());
        {
            const qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvEXPLODE_DRIVER));
            draw_on(*renderer, scene, *store, false);
        }
        window->structure(nullptr);
    }

    copy_and_measure(scene, *store, out);
    edit(scene);
    const qvHandle<qvRenderer> renderer(new qvRenderer(test_window.get(), qvIMAGE_DRIVER));
    draw_on(*renderer, scene, *store, false);
    renderer->render_network(exploded.get());
    copy_and_measure(scene, *store, out);
}

void ignore_error(int) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder("scene_fuzzer");
    // The library reports what it makes of odd scenes on the error streams; that is not a fault.
    NullBuffer nothing;
    std::streambuf* const errors = std::cerr.rdbuf(&nothing);
    std::streambuf* const output = std::cout.rdbuf(&nothing);
    qvSopen();
    qvS::seterrfunc(ignore_error);
    run(data, size, folder);
    qvSclose();
    std::cerr.rdbuf(errors);
    std::cout.rdbuf(output);
    for (const int count : qv_instance_counts)
        require(count == 0);
    return 0;
}
