// The library's own type records are made here, together, so that they register in code order.

#include <qvs/element/element_type_id.h>

#include <qvs/element/attributes.h>
#include <qvs/element/shader_program.h>
#include <qvs/shading/light_attributes.h>
#include <qvs/texture/texture.h>
#include <qvs/texture/texture_coord_gen.h>
#include <qvs/texture/texture_flag.h>

#include <array>
#include <utility>

namespace {

using DefaultFunctions = std::array<qvGraphicalElementTypeID::DefaultFunction, qvMAX_ATTRIBUTE>;

// The slot comes from each class's own static_type, so the order of the arguments does not matter.
// Only the function is stored; no default object exists until it is called.
template <class... Attributes>
constexpr void enter(DefaultFunctions& functions) {
    ((functions[Attributes::static_type] = Attributes::static_default_value), ...);
}

/// The classes of one type for each texture unit, whose records of units 1 to 9 stand alone.
template <class Attribute, int... Units>
constexpr void enter_units(DefaultFunctions& functions, std::integer_sequence<int, Units...>) {
    ((functions[Attribute::static_type + Units] =
          [] { return Attribute::static_base_default_value(Units); }),
     ...);
}

// The sequence runs from 0 to max_units() - 1, so each class fills that many consecutive codes:
// unit 3 of qvTexture lands at qvTexture::static_type + 3, with a function returning
// static_base_default_value(3). The unit is a template argument because a plain function pointer
// cannot carry a captured value.
template <class... Attributes>
constexpr void enter_per_unit(DefaultFunctions& functions) {
    (enter_units<Attributes>(functions, std::make_integer_sequence<int, qvTexture::max_units>()),
     ...);
}

// Evaluated at compile time, so the table is ready before any record is built at start-up. Slots
// that are not entered below stay null, meaning that the type has no default to make.
constexpr DefaultFunctions default_functions = [] {
    DefaultFunctions functions{};
    enter<qvLightSetIndex, qvLightState>(functions);
    enter<qvLineColour, qvLineStyle, qvLineWidth>(functions);
    enter<qvMarkerType, qvMarkerColour, qvMarkerScale, qvMarkerPrecision>(functions);
    enter<qvInteriorStyle, qvPolygonMode, qvSLP>(functions);
    enter<qvTextFontIndex, qvCharHeight, qvCharSpacing, qvCharExpansion, qvCharUpVector,
          qvCharLineWidth, qvTextPath, qvTextPrecision, qvTextAlignment, qvTextColour,
          qvTextCurveApprox, qvTextKerning, qvHatchStyle>(functions);
    enter<qvACharHeight, qvACharUpVector, qvATextPath, qvATextAlignment, qvATextStyle>(functions);
    enter<qvShadingMethod, qvReflectionModel, qvSurfColour, qvBackFaceSurfColour, qvBackFaceFlag,
          qvTriangleBlockShading, qvZbufferFlag>(functions);
    enter<qvReflectionAttributes, qvBackFaceReflectionAttributes>(functions);
    enter_per_unit<qvTextureFlag, qvTextureCoordGen, qvTexture>(functions);
    enter<qvSurfCharacteristic, qvCurveApprox, qvSurfApprox, qvSurfDrawStyle>(functions);
    enter<qvColourApproximationIndex, qvCameraIndex, qvPickID>(functions);
    enter<qvAddToNameSet, qvRemoveFromNameSet>(functions);
    enter<qvPointCloudAtts, qvLocalTransform, qvDrawQuality>(functions);
    return functions;
}();

qvGraphicalElementTypeID record_of(const qvElementNames& names) {
    // The names table puts the type name before the class name, while the constructors take them
    // the other way round.
    const auto [type, type_name, class_name] = names;
    if (type < qvMAX_ATTRIBUTE)
        return {qvMAKE_ATTRIBUTE_TYPE, class_name, type_name, type, default_functions[type]};
    // Both bounds are strict, so qvMAX_ATTRIBUTE itself falls through to the other types, as do
    // qvLABEL and the codes above it.
    if (type > qvMAX_ATTRIBUTE && type < qvLABEL)
        return {qvMAKE_PRIMITIVE_TYPE, class_name, type_name, type};
    return {qvMAKE_OTHER_TYPE, class_name, type_name, type};
}

template <std::size_t... Codes>
qvElementRecords make_records(std::index_sequence<Codes...>) {
    // A braced list is evaluated from left to right, so the base element registers first and the
    // rest follow in the order of qv_element_names.
    return {{qvMAKE_ELEMENT_TYPE, "qvGraphicalElement", "qvGRAPHICAL_ELEMENT", qvGRAPHICAL_ELEMENT},
            {record_of(qv_element_names[Codes])...}};
}

} // namespace

const qvElementRecords qv_element_records =
    make_records(std::make_index_sequence<std::size(qv_element_names)>());
