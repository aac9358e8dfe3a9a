#pragma once

#include <qvs/base/shading_enums.h>
#include <qvs/element/colour_attribute.h>
#include <qvs/element/value_attribute.h>

/// How colour varies across the triangles that follow. The default is flat.
class qvShadingMethod : public qvValueAttributeOf<qvShadingMethod, qvSHADING_METHOD,
                                                  qvSHADING_ATTRIBUTE, qvShadingMethodType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvShadingMethodType method() const { return the_value; }
    void method(qvShadingMethodType value) { the_value = value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// How the surfaces that follow reflect light. By default they are not lit.
class qvReflectionModel : public qvValueAttributeOf<qvReflectionModel, qvREFLECTION_MODEL,
                                                    qvSHADING_ATTRIBUTE, qvReflectionModelType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvReflectionModelType model() const { return the_value; }
    void model(qvReflectionModelType value) { the_value = value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The colour of the surfaces that follow. The default is white.
class qvSurfColour : public qvColourAttributeOf<qvSurfColour, qvSURF_COLOUR, qvSHADING_ATTRIBUTE> {
public:
    using qvColourAttributeOf::qvColourAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// The colour of back faces while `qvBackFaceFlag` is set. The default is white.
class qvBackFaceSurfColour : public qvAttributeOf<qvBackFaceSurfColour, qvBACK_FACE_SURF_COLOUR,
                                                  qvSHADING_ATTRIBUTE, qvSurfColour> {
public:
    using qvAttributeOf::qvAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// Whether back faces have a colour and reflection attributes of their own. By default they do not.
class qvBackFaceFlag
    : public qvValueAttributeOf<qvBackFaceFlag, qvBACK_FACE_FLAG, qvSHADING_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int value() const { return the_value; }
    void value(int value) { the_value = value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Which data of their nodes triangle blocks are shaded with. The default is the normals but not
/// the colours.
class qvTriangleBlockShading
    : public qvAttributeOf<qvTriangleBlockShading, qvTRIANGLE_BLOCK_SHADING, qvSHADING_ATTRIBUTE> {
public:
    qvTriangleBlockShading(qvUseNormalData normals, qvUseColourData colours)
        : the_normal_data(normals), the_colour_data(colours) {}
    qvTriangleBlockShading(utCopy, const qvTriangleBlockShading& other)
        : qvTriangleBlockShading(other) {}
    static qvGraphicalAttribute* static_default_value();

    qvTriangleBlockShading& become(utCopy, const qvTriangleBlockShading& other) {
        return *this = other;
    }

    qvUseNormalData normal_data() const { return the_normal_data; }
    void normal_data(qvUseNormalData use) { the_normal_data = use; }
    qvUseColourData colour_data() const { return the_colour_data; }
    void colour_data(qvUseColourData use) { the_colour_data = use; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvUseNormalData the_normal_data;
    qvUseColourData the_colour_data;
};

/// Whether the primitives that follow take part in z-buffering. The default is on.
class qvZbufferFlag
    : public qvValueAttributeOf<qvZbufferFlag, qvZBUFFER_FLAG, qvSHADING_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int on() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
