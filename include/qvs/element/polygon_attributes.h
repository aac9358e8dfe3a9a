#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/value_attribute.h>

/// Whether the surfaces that follow are filled. The default is hollow.
class qvInteriorStyle : public qvValueAttributeOf<qvInteriorStyle, qvINTERIOR_STYLE,
                                                  qvSHADING_ATTRIBUTE, qvInteriorStyleType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvInteriorStyleType interior_type() const { return the_value; }
    void interior_type(qvInteriorStyleType value) { the_value = value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// What is drawn of a triangle: its inside, its edges or its corners.
enum qvFaceMode : int { qvFACE_MODE_FILL, qvFACE_MODE_LINE, qvFACE_MODE_POINT };

/// How the front and the back of the triangles that follow are drawn. By default both are filled
/// and colours given to single triangles are honoured.
class qvPolygonMode : public qvAttributeOf<qvPolygonMode, qvPOLYGON_MODE, qvSHADING_ATTRIBUTE> {
public:
    qvPolygonMode(qvFaceMode front, qvFaceMode back, int honour_tri_cols)
        : the_front_mode(front), the_back_mode(back), the_honour_tri_cols(honour_tri_cols) {}
    static qvGraphicalAttribute* static_default_value();

    qvFaceMode front_mode() const { return the_front_mode; }
    qvFaceMode back_mode() const { return the_back_mode; }
    int honour_tri_cols() const { return the_honour_tri_cols; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvFaceMode the_front_mode;
    qvFaceMode the_back_mode;
    int the_honour_tri_cols;
};
