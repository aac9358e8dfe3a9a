/*
 * Supplies the defaults and printed forms of small attributes for shading, reflection model,
 * surface colour, back faces, triangle block data and the z-buffer. Taken together, the defaults
 * give flat shading, no reflection model, white on both sides, the back face flag at 0 and the
 * z-buffer flag at 1. Each request for a default makes a new object.
 */
#include <qvs/element/shading_attributes.h>

qvGraphicalAttribute* qvShadingMethod::static_default_value() {
    return new qvShadingMethod(qvFLAT_SHADING);
}

void qvShadingMethod::print(std::ostream& out) const {
    // The label is empty, so the value stands alone after the class name.
    qvPrintFrame(out, "qvShadingMethod", *this).enum_field("", the_value);
}

qvGraphicalAttribute* qvReflectionModel::static_default_value() {
    return new qvReflectionModel(qvREFLECTION_NONE);
}

void qvReflectionModel::print(std::ostream& out) const {
    qvPrintFrame(out, "qvReflectionModel", *this).enum_field("", the_value);
}

qvGraphicalAttribute* qvSurfColour::static_default_value() {
    return new qvSurfColour(1.0, 1.0, 1.0);
}

qvGraphicalAttribute* qvBackFaceSurfColour::static_default_value() {
    return new qvBackFaceSurfColour(1.0, 1.0, 1.0);
}

qvGraphicalAttribute* qvBackFaceFlag::static_default_value() {
    return new qvBackFaceFlag(0);
}

void qvBackFaceFlag::print(std::ostream& out) const {
    qvPrintFrame(out, "qvBackFaceFlag", *this).line(the_value);
}

qvGraphicalAttribute* qvTriangleBlockShading::static_default_value() {
    // By default a block's own normals are used, but its own colours are not.
    return new qvTriangleBlockShading(qvDO_USE_NORMAL_DATA, qvDO_NOT_USE_COLOUR_DATA);
}

void qvTriangleBlockShading::print(std::ostream& out) const {
    qvPrintFrame(out, "qvTriangleBlockShading", *this)
        .line("normal data flag is ", the_normal_data)
        .line("colour data flag is ", the_colour_data);
}

int qvTriangleBlockShading::are_equal(const qvGraphicalAttribute& other) const {
    const qvTriangleBlockShading& that = peer(other);
    // Both flags must agree, so blocks that use normals alike but differ over colours are not
    // drawn under equal attributes.
    return the_normal_data == that.the_normal_data && the_colour_data == that.the_colour_data;
}

qvGraphicalAttribute* qvZbufferFlag::static_default_value() {
    return new qvZbufferFlag(1);
}

void qvZbufferFlag::print(std::ostream& out) const {
    qvPrintFrame(out, "qvZbufferFlag", *this).line(the_value);
}
