// One table with a row for each element type. A new element class adds its row here.

#include <qvs/base/handle.h>
#include <qvs/element/application_primitive.h>
#include <qvs/element/attributes.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/shader_program.h>
#include <qvs/element/text_primitives.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/tblock/triangle_block.h>
#include <qvs/texture/projection_generators.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_flag.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gmock/gmock.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Expected values for one type code. They are mostly literals, so the tests compare the library's
// answers with a source that does not come from the library itself.
struct Row {
    int code;
    const char* type_name;
    const char* class_name;
    /// The attribute group or the primitive group; a control element has none.
    int group;
    /// For an attribute the default comes first. No two are equal, and for each compared field
    /// there are two that differ in it alone.
    std::vector<qvCHandle<qvGraphicalElement>> samples;
    /// The texture unit of a type whose class serves ten units, and whose record of units 1 to 9
    /// adds the unit to the names.
    int unit = 0;
};

// Copies its arguments to the heap and hands them to counting handles, so temporaries may be
// passed. Each argument keeps its own static type, so one list can mix classes, such as qvLabel
// and qvStringLabel.
template <class... Elements>
std::vector<qvCHandle<qvGraphicalElement>> samples(const Elements&... elements) {
    return {new Elements(elements)...};
}

/// An element after one call of a setter.
#define EDITED(element, call)                                                                      \
    [](auto edited) {                                                                              \
        edited.call;                                                                               \
        return edited;                                                                             \
    }(element)

/// One sample of a class for each value that its constructor is given.
template <class Element, class... Values>
auto each(const Values&... values) {
    // Each value picks its own constructor, explicit ones included, so values of different types
    // can stand in one call, as the colours below do with an int among gsColour objects.
    return samples(Element(values)...);
}

template <class Colour>
auto colours(const gsColour& standard) {
    // The last two colours differ in blue alone, by 0.00002, and must still compare as different.
    // The bare 7 goes to the constructor that takes a number instead of a colour.
    return each<Colour>(standard, 7, gsColour(0.1, 0.2, 0.3), gsColour(0.1, 0.2, 0.30002));
}

template <class Width>
auto widths() {
    // A step of 1e-9 in the width must count as a difference, so the comparison has no room for a
    // usual rounding tolerance. The third sample changes the units and keeps the number.
    return samples(Width(1), Width(1 + 1e-9), Width(1, qvLineWidthUnits_MM));
}

template <class UpVector>
auto up_vectors() {
    // The first vector has length 3 and must equal the class's default. The third leans away from
    // it by about 1e-4 and must differ, and so must the zero vector, which has no direction.
    return each<UpVector>(giVector2(0, 3), giVector2(0, -1), giVector2(1e-4, 1), giVector2(0, 0));
}

template <class Alignment>
auto alignments() {
    // The second and third samples each change one of the two alignments of the first, so a
    // comparison that ignored either field would find two equal samples.
    return samples(Alignment(qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL),
                   Alignment(qvH_ALIGN_LEFT, qvV_ALIGN_NORMAL),
                   Alignment(qvH_ALIGN_NORMAL, qvV_ALIGN_TOP));
}

// max_lines is the count in the default of the class, 250 for text curves and 5000 for surface
// curves. The samples that omit it take the constructor's own value.
template <class Approx>
auto curve_approximations(int max_lines) {
    constexpr auto mm = qvCURVE_APPROX_MM_CHORDAL_DEV;
    // The first sample, 0.100005, must equal the default, while 0.10002, which is 0.000015 away
    // from it, must not equal this sample. The two together bracket the tolerance of the
    // comparison.
    return samples(Approx(mm, 0.100005, max_lines), Approx(mm, 0.10002), Approx(mm, 0.1, 7),
                   Approx(qvCURVE_APPROX_DC_CHORDAL_DEV, 0.1));
}

template <class Material>
auto materials() {
    const gsColour white(1, 1, 1), black, red(1, 0, 0);
    // The first five samples go through the long constructor and change one argument at a time.
    // The others start from Material() and change one setting each, among them settings that the
    // long constructor is not given here. A new compared field needs a sample of its own in this
    // list.
    return samples(
        Material(1, 0.5, 0, 0.5, 100, white, black), Material(1, 0.5, 0, 0.5, 10, white, black),
        Material(1, 0.5, 0, 0.5, 100, red, black), Material(1, 0.5, 0, 0.5, 100, white, red),
        Material(1, 0.5, 0, 0.5, 100, white, black, 1), EDITED(Material(), ambient(0.3)),
        EDITED(Material(), diffuse(0.50002)), EDITED(Material(), transmission(0.3)),
        EDITED(Material(), specular(0.3)), EDITED(Material(), combine_tri_cols_with_material(0)),
        EDITED(Material(), reflect_environment(1)),
        EDITED(Material(), environment_reflection_factor(0.3)));
}

auto draw_styles() {
    // The default of this attribute is the style built from qvDEFAULT_SURF_DRAW_STYLE_VELL. The
    // constructor without arguments gives a different style, which is why it can be the second
    // sample.
    const qvSurfDrawStyle standard(qvDEFAULT_SURF_DRAW_STYLE_VELL);
    // The edits touch different curve kinds: internal, loop, longitudinal and lateral. A
    // comparison that looked at one kind alone would miss some of them.
    return samples(standard, qvSurfDrawStyle(), EDITED(standard, visible(qvSURF_CURVE_INTERNAL, 1)),
                   EDITED(standard, share_line_attributes(qvSURF_CURVE_LOOP, 0)),
                   EDITED(standard, line_colour(qvSURF_CURVE_INTERNAL, gsColour(1, 1, 0.999))),
                   EDITED(standard, line_style(qvSURF_CURVE_LONGIT, qvDOTTED_LINE)),
                   EDITED(standard, line_width(qvSURF_CURVE_LATERAL, 2)),
                   EDITED(standard, num_u_internal_curves(2)),
                   EDITED(standard, num_v_internal_curves(2)),
                   EDITED(standard, draw_curvature_continuous_breaks(1)));
}

auto local_transforms() {
    const giVector3 offset(1, 2, 3);
    // The first sample is shifted by 5e-6 and must still equal the default, so the comparison has
    // to overlook a shift this small. The second and third share their mode and differ in the
    // matrix alone.
    return samples(qvLocalTransform(giXform3(giXformTranslate, 0, 0, 5e-6), qvXFORM_REPLACE),
                   qvLocalTransform(qvXFORM_PRE_CONCATENATE),
                   qvLocalTransform(giXform3(giXformTranslate, offset), qvXFORM_PRE_CONCATENATE),
                   qvLocalTransform(qvLOCAL_TRANSFORM_VIEW_SPACE, offset));
}

std::vector<Row> line_and_marker_attributes() {
    constexpr int line = qvLINE_ATTRIBUTE, marker = qvMARKER_ATTRIBUTE;
    // The codes are written as numbers, not as enumerators, so a renumbering of the enumeration
    // makes the table's tests fail instead of passing unnoticed.
    return {
        {0, "qvLINE_COLOUR", "qvLineColour", line, colours<qvLineColour>(gsColour(1))},
        {1, "qvLINE_STYLE", "qvLineStyle", line,
         each<qvLineStyle>(qvSOLID_LINE, qvLineStyleType{99})},
        {2, "qvLINE_WIDTH", "qvLineWidth", line, widths<qvLineWidth>()},
        {21, "qvMARKER_TYPE", "qvMarkerType", marker,
         each<qvMarkerType>(qvMARKER_ASTERISK, qvMARKER_X)},
        {22, "qvMARKER_COLOUR", "qvMarkerColour", marker, colours<qvMarkerColour>(gsColour(1))},
        {23, "qvMARKER_SCALE", "qvMarkerScale", marker,
         samples(qvMarkerScale(10), qvMarkerScale(3), qvMarkerScale(10, qvA_CHAR_HEIGHT_UNITS_MM))},
        {24, "qvMARKER_PRECISION", "qvMarkerPrecision", marker,
         each<qvMarkerPrecision>(qvHARDWARE_SOFTWARE_MARKER_PRECISION,
                                 qvSOFTWARE_MARKER_PRECISION)},
    };
}

std::vector<Row> text_attributes() {
    constexpr int text = qvTEXT_ATTRIBUTE;
    // The default text precision is stroke precision with bitmap data switched on. The plain
    // qvTextPrecision(qvSTROKE_PRECISION) is therefore a second, different sample. The character
    // heights 0.01 and 0.010001 are 1e-6 apart and must differ as well.
    return {
        {3, "qvTEXTFONT_INDEX", "qvTextFontIndex", text, each<qvTextFontIndex>(0, -1)},
        {4, "qvCHAR_HEIGHT", "qvCharHeight", text, each<qvCharHeight>(0.01, 0.010001)},
        {5, "qvCHAR_SPACING", "qvCharSpacing", text, each<qvCharSpacing>(0.0, -0.5)},
        {6, "qvCHAR_EXPANSION", "qvCharExpansion", text, each<qvCharExpansion>(1.0, 1.5)},
        {7, "qvCHAR_UPVECTOR", "qvCharUpVector", text, up_vectors<qvCharUpVector>()},
        {8, "qvCHAR_LINE_WIDTH", "qvCharLineWidth", text, widths<qvCharLineWidth>()},
        {9, "qvTEXT_PATH", "qvTextPath", text, each<qvTextPath>(qvPATH_RIGHT, qvPATH_UP)},
        {10, "qvTEXT_PRECISION", "qvTextPrecision", text,
         samples(
             EDITED(qvTextPrecision(qvSTROKE_PRECISION), use_data(qvTEXT_PRECISION_BITMAP_DATA, 1)),
             qvTextPrecision(qvSTROKE_PRECISION), qvTextPrecision(qvCHAR_PRECISION),
             EDITED(qvTextPrecision(), use_data(qvTEXT_PRECISION_DATA, 0)),
             EDITED(qvTextPrecision(), max_bitmap_height(5)))},
        {11, "qvTEXT_ALIGNMENT", "qvTextAlignment", text, alignments<qvTextAlignment>()},
        {12, "qvTEXT_COLOUR", "qvTextColour", text, colours<qvTextColour>(gsColour(1))},
        {13, "qvTEXT_CURVE_APPROX", "qvTextCurveApprox", text,
         curve_approximations<qvTextCurveApprox>(250)},
        {14, "qvTEXT_KERNING", "qvTextKerning", text,
         each<qvTextKerning>(qvTEXT_KERNING_OFF, qvTEXT_KERNING_ON)},
        {15, "qvHATCH_STYLE", "qvHatchStyle", text,
         samples(qvHatchStyle(qvHATCH_STYLE_ON, 16), qvHatchStyle(qvHATCH_STYLE_ON, 0),
                 qvHatchStyle(qvHATCH_STYLE_OFF))},
        {16, "qvA_CHAR_HEIGHT", "qvACharHeight", text,
         samples(qvACharHeight(8, qvA_CHAR_HEIGHT_UNITS_MM), qvACharHeight(8), qvACharHeight(3))},
        {17, "qvA_CHAR_UPVECTOR", "qvACharUpVector", text, up_vectors<qvACharUpVector>()},
        {18, "qvA_TEXT_PATH", "qvATextPath", text, each<qvATextPath>(qvPATH_RIGHT, qvPATH_UP)},
        {19, "qvA_TEXT_ALIGNMENT", "qvATextAlignment", text, alignments<qvATextAlignment>()},
        {20, "qvA_TEXT_STYLE", "qvATextStyle", text,
         each<qvATextStyle>(qvA_TEXT_NOT_CONNECTED, qvA_TEXT_CONNECTED)},
    };
}

std::vector<Row> shading_attributes() {
    constexpr int shading = qvSHADING_ATTRIBUTE;
    constexpr qvFaceMode fill = qvFACE_MODE_FILL, edges = qvFACE_MODE_LINE;
    const gsColour white(1, 1, 1);
    // The default for triangle blocks uses normals and ignores colours. The two edits in its row
    // flip one of these settings each.
    const qvTriangleBlockShading normals(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA);
    // The codes jump from 33 to 64 because the 30 codes between them, three classes for ten
    // texture units, come from texture_attributes. Code 68 is in immediate_attributes.
    return {
        {25, "qvLIGHTSET_INDEX", "qvLightSetIndex", shading, each<qvLightSetIndex>(0, 2)},
        {26, "qvLIGHT_STATE", "qvLightState", shading,
         samples(qvLightState(0, nullptr), qvLightState(1, 1), qvLightState(2, 1),
                 qvLightState(1, 0))},
        {27, "qvSHADING_METHOD", "qvShadingMethod", shading,
         each<qvShadingMethod>(qvFLAT_SHADING, qvPHONG_SHADING)},
        {28, "qvREFLECTION_MODEL", "qvReflectionModel", shading,
         each<qvReflectionModel>(qvREFLECTION_NONE, qvREFLECTION_SPECULAR)},
        {29, "qvSURF_COLOUR", "qvSurfColour", shading, colours<qvSurfColour>(white)},
        {30, "qvREFLECTION_ATTRIBUTES", "qvReflectionAttributes", shading,
         materials<qvReflectionAttributes>()},
        {31, "qvBACK_FACE_SURF_COLOUR", "qvBackFaceSurfColour", shading,
         colours<qvBackFaceSurfColour>(white)},
        {32, "qvBACK_FACE_REFLECTION_ATTRIBUTES", "qvBackFaceReflectionAttributes", shading,
         materials<qvBackFaceReflectionAttributes>()},
        {33, "qvBACK_FACE_FLAG", "qvBackFaceFlag", shading, each<qvBackFaceFlag>(0, 1)},
        {64, "qvTRIANGLE_BLOCK_SHADING", "qvTriangleBlockShading", shading,
         samples(normals, EDITED(normals, normal_data(qvDO_NOT_USE_NORMAL_DATA)),
                 EDITED(normals, colour_data(qvDO_USE_COLOUR_DATA)))},
        {65, "qvZBUFFER_FLAG", "qvZbufferFlag", shading, each<qvZbufferFlag>(1, 0)},
        {66, "qvINTERIOR_STYLE", "qvInteriorStyle", shading,
         each<qvInteriorStyle>(qvINTERIOR_HOLLOW, qvINTERIOR_SOLID)},
        {67, "qvPOLYGON_MODE", "qvPolygonMode", shading,
         samples(qvPolygonMode(fill, fill, 1), qvPolygonMode(edges, fill, 1),
                 qvPolygonMode(fill, edges, 1), qvPolygonMode(fill, fill, 0))},
        {69, "qvSHADER_LANGUAGE_PROGRAM", "qvSLP", shading,
         samples(qvSLP(-1, nullptr), qvSLP(5000, nullptr), qvSLP(-1, new qvSLPUniforms))},
    };
}

std::vector<Row> surface_attributes() {
    constexpr int surface = qvSURF_ATTRIBUTE;
    constexpr qvSurfApproxType size = qvSURF_APPROX_DC_CHORDAL_SIZE;
    // In the row of qvSurfApprox, 50.000005 must pass for the default. The samples with 5 in the
    // second and then in the third place show that both numbers are compared and not mixed up.
    return {
        {70, "qvSURF_CHARACTERISTIC", "qvSurfCharacteristic", surface,
         each<qvSurfCharacteristic>(qvSURF_NONE, qvSURF_OUTLINE_POLY)},
        {71, "qvCURVE_APPROX", "qvCurveApprox", surface, curve_approximations<qvCurveApprox>(5000)},
        {72, "qvSURF_DRAW_STYLE", "qvSurfDrawStyle", surface, draw_styles()},
        {73, "qvSURF_APPROX", "qvSurfApprox", surface,
         samples(qvSurfApprox(size, 50, 50.000005), qvSurfApprox(size, 5, 50),
                 qvSurfApprox(size, 50, 5), qvSurfApprox(qvSURF_APPROX_MM_CHORDAL_DEV, 50, 50))},
    };
}

std::vector<Row> immediate_attributes() {
    constexpr int other = qvOTHER_ATTRIBUTE, names = qvNAME_SET_ATTRIBUTE;
    // The count passed with this array decides how much of it is read: 1 takes just the 0, and 2
    // takes 0 and 5. The default of qvRemoveFromNameSet is thus the set that holds 0.
    const unsigned short zero_and_five[] = {0, 5};
    // A name set built from 0 must differ from the empty one, so the name 0 counts as a real
    // member. The point cloud samples flip one of the four flags at a time and then change a
    // setting that this constructor does not take.
    return {
        {68, "qvPOINT_CLOUD_ATTS", "qvPointCloudAtts", other,
         samples(qvPointCloudAtts(0, 0, 0, 1), qvPointCloudAtts(1, 0, 0, 1),
                 qvPointCloudAtts(0, 1, 0, 1), qvPointCloudAtts(0, 0, 1, 1),
                 qvPointCloudAtts(0, 0, 0, 0), EDITED(qvPointCloudAtts(), draw_for_icp(1)))},
        {74, "qvCOLOUR_APPROXIMATION_INDEX", "qvColourApproximationIndex", other,
         each<qvColourApproximationIndex>(0, 2)},
        {75, "qvCAMERA_INDEX", "qvCameraIndex", other, each<qvCameraIndex>(0, 2)},
        {76, "qvPICK_ID", "qvPickID", other, each<qvPickID>(0, -7)},
        {77, "qvDRAW_QUALITY", "qvDrawQuality", other,
         samples(qvDrawQuality(), EDITED(qvDrawQuality(), hardware_zbuffer(qvUSE_HARDWARE_ZBUFFER)),
                 EDITED(qvDrawQuality(), hardware_zbuffer(qvUSE_SOFTWARE_ZBUFFER)))},
        {78, "qvADD_TO_NAME_SET", "qvAddToNameSet", names,
         each<qvAddToNameSet>(qvNameSet(), qvNameSet(0), qvNameSet(zero_and_five, 2))},
        {79, "qvREMOVE_FROM_NAME_SET", "qvRemoveFromNameSet", names,
         samples(qvRemoveFromNameSet(zero_and_five, 1), qvRemoveFromNameSet(zero_and_five, 2),
                 qvRemoveFromNameSet(5))},
        {80, "qvLOCAL_TRANSFORM", "qvLocalTransform", qvTRANSFORM_ATTRIBUTE, local_transforms()},
    };
}

std::vector<Row> texture_attributes() {
    constexpr int shading = qvSHADING_ATTRIBUTE;
    // The two planes share their origin and last vector and differ in the middle vector alone, so
    // a comparison of the sizes without the plane would find equal samples.
    const giWorkplane3 xy_plane(giORIGIN, {0, 0, 1}, {0, 1, 0});
    const giWorkplane3 yz_plane(giORIGIN, {1, 0, 0}, {0, 1, 0});
    std::vector<Row> rows;
    // Adds three rows for each unit, 30 in all. The samples carry their unit, so the same settings
    // on two units must still compare as different when the whole table is compared.
    for (int unit = 0; unit < qvTexture::max_units; ++unit) {
        const auto texture = [unit](qvTextureImageFormat format, qvTextureFilterType filter,
                                    qvTextureWrapType wrap, qvTextureCompositionType composition,
                                    double combine_factor, const qvImage* image = nullptr) {
            // The constructor takes the image first and puts the unit between composition and
            // factor. The lambda moves both so that the samples below list just the values that
            // vary.
            return qvTexture(image, format, filter, wrap, composition, unit, combine_factor);
        };
        constexpr auto rgb = qvTEXTURE_IMAGE_RGB;
        constexpr auto nearest = qvTEXTURE_FILTER_NEAREST;
        constexpr auto repeat = qvTEXTURE_REPEAT;
        constexpr auto decal = qvTEXTURE_COMPOSITION_DECAL;
        const auto plane = [unit](const giWorkplane3& workplane, double width, double height,
                                  qvTextureXform* xform = nullptr) {
            return qvTextureCoordGenPlane(workplane, width, height, xform, unit);
        };
        // The code is computed, which relies on the codes of the ten units being consecutive. The
        // names stay without a number: for unit 3 the record says qvTEXTURE_FLAG3, and the names
        // test adds the 3 from the row's last field.
        rows.push_back(
            {qvTEXTURE_FLAG + unit, "qvTEXTURE_FLAG", "qvTextureFlag", shading,
             samples(qvTextureFlag(0, unit), qvTextureFlag(1, unit), qvTextureFlag(2, unit)),
             unit});
        // One type code serves two classes here, the plane and the sphere. Comparing them must
        // give unequal without reading plane fields from a sphere.
        rows.push_back(
            {qvTEXTURE_COORD_GEN + unit, "qvTEXTURE_COORD_GEN", "qvTextureCoordGen", shading,
             samples(plane(xy_plane, 10, 10.000005), plane(xy_plane, 11, 10),
                     plane(xy_plane, 10, 11), plane(yz_plane, 10, 10),
                     plane(xy_plane, 10, 10, new qvTextureXform), qvTextureCoordGenSphere(unit)),
             unit});
        // The temporary handle around the image keeps it alive until this statement ends. By then
        // the sample in the row must hold its own reference to the image.
        rows.push_back({qvTEXTURE + unit, "qvTEXTURE", "qvTexture", shading,
                        samples(texture(rgb, nearest, repeat, decal, 0.5),
                                texture(qvTEXTURE_IMAGE_RGBA, nearest, repeat, decal, 0.5),
                                texture(rgb, qvTEXTURE_FILTER_LINEAR, repeat, decal, 0.5),
                                texture(rgb, nearest, qvTEXTURE_CLAMP, decal, 0.5),
                                texture(rgb, nearest, repeat, qvTEXTURE_COMPOSITION_MODULATE, 0.5),
                                texture(rgb, nearest, repeat, decal, 0.25),
                                texture(rgb, nearest, repeat, decal, 0.5,
                                        qvHandle(new qvVellImage("image", 2, 2)).get())),
                        unit});
    }
    return rows;
}

// The box callback for the sample application primitive. It returns a default-constructed box and
// does not look at its argument; the other two callbacks of that sample are null.
giBox3 no_box(const qvAppCallbackPrimitive*) {
    return {};
}

std::vector<Row> primitives() {
    const giPoint3 start(0, 0, 0), middle(1, 1, 0), end(2, 0, 0);
    // One empty array is shared by the float polyline and the float polymark, so neither sample
    // may treat it as its own to change.
    const giFloatArray3coPageArrcoPrf floats = std::make_shared<giFloatArray3coPageArr>();
    // Primitives are not compared with equal, so one sample is enough for most rows. A second one
    // covers another way of building the class, such as a conic curve with two extra numbers or an
    // annotation text that contains a tag.
    return {
        {82, "qvLINE", "qvLine", qvLINE_PRIMITIVE, samples(qvLine({0, 0, 0}, {1, 1, 1}))},
        {83, "qvPOLYLINE", "qvPolyline", qvPOLYLINE_PRIMITIVE, samples(qvPolyline(4, 4))},
        {84, "qvTRIANGLE_BLOCK", "qvTriangleBlock", qvTRIANGLE_PRIMITIVE,
         samples(qvTriangleBlock(3, 1, 0))},
        {85, "qvBOX2", "qvBox2", qvPOLYLINE_PRIMITIVE, samples(qvBox2(giBox2(0, 0, 1, 1)))},
        {86, "qvBOX3", "qvBox3", qvPOLYLINE_PRIMITIVE, samples(qvBox3(giBox3(0, 0, 0, 1, 1, 1)))},
        {95, "qvCONIC_CURVE", "qvConicCurve", qvCURVE_PRIMITIVE,
         samples(qvConicCurve(start, middle, end, 1), qvConicCurve(start, middle, end, 0, 0.1))},
        {96, "qvTEXT2D", "qvText2D", qvTEXT_PRIMITIVE, samples(qvText2D({0, 0}, "a"))},
        {97, "qvTEXT", "qvText", qvTEXT_PRIMITIVE,
         samples(qvText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "a"))},
        {98, "qvANNOTATION_TEXT", "qvAnnotationText", qvTEXT_PRIMITIVE,
         samples(qvAnnotationText({0, 0, 0}, "a"), qvAnnotationText({0, 0, 0}, "<tag=b>a"))},
        {99, "qvMARKERS", "qvMarkers", qvMARKER_PRIMITIVE, samples(qvMarkers(giPoint3(1, 2, 3)))},
        {100, "qvPOINT_CLOUD", "qvPointCloud", qvSURF_PRIMITIVE,
         samples(qvPointCloud(gsPrf<gsPointCloudAcc>()))},
        {101, "qvAPPLICATION_PRIMITIVE", "qvApplicationPrimitive", qvAPPLICATION_PRIMITIVE_TYPE,
         samples(qvAppCallbackPrimitive(nullptr, no_box, nullptr))},
        {102, "qvPOLYLINE3", "qvPolyline3", qvPOLYLINE_PRIMITIVE, samples(qvPolyline3(2))},
        {103, "qvPOLYMARK3", "qvPolymark3", qvMARKER_PRIMITIVE,
         samples(qvPolymark3(gsFIXED_SIZE, 10))},
        {104, "qvFLOAT_POLYLINE3", "qvFloatPolyline3", qvPOLYLINE_PRIMITIVE,
         samples(qvFloatPolyline3(floats))},
        {105, "qvFLOAT_POLYMARK3", "qvFloatPolymark3", qvMARKER_PRIMITIVE,
         samples(qvFloatPolymark3(floats, 1))},
    };
}

std::vector<Row> control_elements() {
    // The group 0 is a filler, because control elements are neither attributes nor primitives and
    // the group test skips them. The label row adds the subclass qvStringLabel, which shares the
    // code and class name of qvLabel but has more to copy.
    return {
        {106, "qvLABEL", "qvLabel", 0, samples(qvLabel(3), qvStringLabel(3, "three"))},
        {107, "qvSTRUCTURE_CALL", "qvStructureCall", 0, samples(qvStructureCall(nullptr))},
        {108, "qvLOCK_ATTRIBUTE", "qvLockAttribute", 0, each<qvLockAttribute>(qvLINE_COLOUR)},
        {109, "qvUNLOCK_ATTRIBUTE", "qvUnlockAttribute", 0, each<qvUnlockAttribute>(qvLINE_COLOUR)},
        {110, "qvAPPLICATION_DATA", "qvApplicationData", 0,
         samples(qvApplicationData(qvAPPLICATION_OWNER_QVS, 1, 5))},
        {111, "qvNEW_PLOT", "qvNewPlot", 0, samples(qvNewPlot())},
        {112, "qvAPP_ELEMENT", "qvAppElement", 0, samples(qvClearZbufferAppElement())},
    };
}

std::vector<Row> all_rows() {
    std::vector<Row> table;
    // The lists sit in an initializer list, whose elements are const, so the rows are copied into
    // the table. Copying a row copies its handles, and the sample elements themselves are shared.
    for (const auto& rows : {line_and_marker_attributes(), text_attributes(), shading_attributes(),
                             texture_attributes(), surface_attributes(), immediate_attributes(),
                             primitives(), control_elements()})
        table.insert(table.end(), rows.begin(), rows.end());
    return table;
}

// Gives null for primitives and control elements, which the tests use as a filter. The pointer is
// borrowed and stays valid while a handle holds the element.
const qvGraphicalAttribute* as_attribute(const qvCHandle<qvGraphicalElement>& element) {
    return dynamic_cast<const qvGraphicalAttribute*>(element.get());
}

/// Lines need the open library for their heap. The library checks on closing that no test leaves
/// an element behind.
class ElementTable : public OpenLibrary {
protected:
    // The table is built anew for each test. As a member of the derived class it is constructed
    // after the OpenLibrary base and destroyed before it, so the samples are released before the
    // base's destructor runs.
    std::vector<Row> table = all_rows();
};

TEST_F(ElementTable, HasARowForEveryAttributeTypeUnderTheNamesOfItsRecord) {
    std::set<int> codes;
    for (const Row& row : table) {
        SCOPED_TRACE(row.code);
        codes.insert(row.code);
        // Unit 0 adds nothing to the names. For unit 3, qvTEXTURE becomes qvTEXTURE3, as in the
        // record.
        const std::string unit = row.unit ? std::to_string(row.unit) : "";
        const qvGraphicalElementTypeID& record = qv_element_records.by_code[row.code];
        EXPECT_EQ(record.type_name(), row.type_name + unit);
        EXPECT_EQ(record.class_name(), row.class_name + unit);
    }
    // Fails for an attribute code without a row, so a new attribute type cannot be left out of the
    // tests below. Primitives and control elements are not covered by this check.
    for (int code = 0; code < qvMAX_ATTRIBUTE; ++code)
        EXPECT_TRUE(codes.contains(code)) << code;
}

TEST_F(ElementTable, EveryTypeKnowsItsCodeNamesAndGroup) {
    for (const Row& row : table) {
        SCOPED_TRACE(row.class_name);
        const qvGraphicalElement& element = *row.samples.front();
        // A texture class adds its unit to the code but not to its names: on unit 3 the code is
        // that of unit 0 plus 3, while the type name stays the same.
        EXPECT_EQ(element.type(), row.code);
        EXPECT_EQ(element.type_name(), row.type_name);
        EXPECT_EQ(element.class_name(), row.class_name);
        // The classes of ten texture units take the record of unit 0.
        EXPECT_EQ(&element.qv_dynamic_type(), &qv_element_records.by_code[row.code - row.unit]);
        // Without an argument isa returns the kind of the element, which must agree with the
        // parent type in its record.
        EXPECT_EQ(element.isa(), element.qv_dynamic_type().parent_type());
        if (const auto* attribute = dynamic_cast<const qvGraphicalAttribute*>(&element)) {
            EXPECT_EQ(attribute->att_type(), row.group);
        } else if (const auto* primitive = dynamic_cast<const qvGraphicalPrimitive*>(&element)) {
            EXPECT_EQ(primitive->prim_type(), row.group);
        }
    }
}

TEST_F(ElementTable, AttributesAndTheirRecordsMakeTheDefault) {
    for (const Row& row : table) {
        SCOPED_TRACE(row.class_name);
        const qvGraphicalAttribute* expected = as_attribute(row.samples.front());
        if (!expected)
            continue;
        // This is the record of the row's own code, so for texture units 1 to 9 the default it
        // makes must carry that unit. The function returns a new object, and the handle around it
        // releases it.
        const auto from_record = qv_element_records.by_code[row.code].default_attribute_func_ptr();
        ASSERT_NE(from_record, nullptr);
        EXPECT_TRUE(qvHandle(from_record())->equal(*expected));
        // The last sample of an attribute row differs from the default, so default_value may not
        // simply return a copy of the object it is called on.
        EXPECT_TRUE(qvHandle(as_attribute(row.samples.back())->default_value())->equal(*expected));
    }
}

TEST_F(ElementTable, ACopyIsANewObjectOfTheSameClassThatHoldsTheSame) {
    for (const Row& row : table) {
        SCOPED_TRACE(row.class_name);
        // Only these classes leave their live objects uncounted.
        const bool counted = row.code != qvPOINT_CLOUD_ATTS &&
                             (row.code < qvPOLYLINE3 || row.code > qvFLOAT_POLYMARK3);
        // A negative index means that the class has no counter. Texture units share one counter,
        // since their class name has no number, and string labels count under qvLabel.
        const int counter = qv_counter_index(row.class_name);
        EXPECT_EQ(counter >= 0, counted);
        // Application primitives are shared instead.
        const bool shared = row.code == qvAPPLICATION_PRIMITIVE;
        for (const auto& sample : row.samples) {
            const int live = counter >= 0 ? qv_instance_counts[counter] : 0;
            // The handle lives for one pass of the loop. The copy is gone before the next sample
            // reads its starting count.
            const qvCHandle<qvGraphicalElement> copy = sample->copy();
            ASSERT_TRUE(copy);
            const qvGraphicalElement &original = *sample, &copied = *copy;
            EXPECT_EQ(&copied == &original, shared);
            if (counter >= 0) {
                // !shared adds 1 for a new object and 0 for a shared one. With two live labels,
                // the count during the copy is 3; for an application primitive it stays as it was.
                EXPECT_EQ(qv_instance_counts[counter], live + !shared);
            }
            // Catches a subclass that inherits its parent's copy: a qvStringLabel copied as a bare
            // qvLabel would have the right code and still be the wrong class.
            EXPECT_EQ(typeid(copied), typeid(original));
            EXPECT_EQ(copied.type(), original.type());
            if (const qvGraphicalAttribute* attribute = as_attribute(sample)) {
                EXPECT_TRUE(as_attribute(copy)->equal(*attribute)) << printed(original);
            }
        }
    }
}

TEST_F(ElementTable, EveryElementPrintsItselfInAFrameOfItsClassName) {
    for (const Row& row : table) {
        SCOPED_TRACE(row.class_name);
        // A point cloud prints nothing at all.
        if (row.code == qvPOINT_CLOUD)
            continue;
        const std::string text = printed(*row.samples.front());
        const std::string first_line = text.substr(0, text.find('\n'));
        const std::string name = row.class_name;
        // The samples of the two application classes are subclasses, which print their own name.
        if (row.code == qvAPP_ELEMENT || row.code == qvAPPLICATION_PRIMITIVE) {
            // MatchesRegex has to match the whole line, so text after the brace fails here, while
            // the other branch also accepts one trailing space.
            EXPECT_THAT(first_line, testing::MatchesRegex("qv[A-Za-z]+ \\{"));
        } else {
            // A few classes open with " { ".
            EXPECT_THAT(first_line, testing::AnyOf(name + " {", name + " { "));
        }
        EXPECT_TRUE(text.ends_with("}\n")) << text;
    }
}

TEST_F(ElementTable, AnAttributeEqualsNoOtherSampleOfAnyType) {
    // Borrowed pointers. The handles in the table keep the elements alive for the whole test.
    std::vector<const qvGraphicalAttribute*> attributes;
    for (const Row& row : table) {
        for (const auto& sample : row.samples) {
            if (as_attribute(sample))
                attributes.push_back(as_attribute(sample));
        }
    }
    // Compares each pair in both orders and each sample with itself, so equal must be symmetric
    // and must give exactly 1 or 0. Pairs of different classes occur as well, so equal has to
    // check the type before it reads fields of the other object. A new sample that equals an
    // existing one fails here, and both are printed.
    for (const qvGraphicalAttribute* first : attributes) {
        for (const qvGraphicalAttribute* second : attributes)
            ASSERT_EQ(first->equal(*second), first == second) << *first << *second;
    }
}

} // namespace
