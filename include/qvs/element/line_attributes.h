#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/colour_attribute.h>
#include <qvs/element/value_attribute.h>

/// The colour of the lines that follow. The default is colour index 1.
class qvLineColour : public qvColourAttributeOf<qvLineColour, qvLINE_COLOUR, qvLINE_ATTRIBUTE> {
public:
    using qvColourAttributeOf::qvColourAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// The dash pattern of the lines that follow. The default is solid.
class qvLineStyle
    : public qvValueAttributeOf<qvLineStyle, qvLINE_STYLE, qvLINE_ATTRIBUTE, qvLineStyleType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvLineStyleType line_style_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The base of an attribute that is the width of a line.
template <class Self, qvGraphicalElementType Type, qvGraphicalAttributeType Group>
class qvWidthAttributeOf : public qvAttributeOf<Self, Type, Group> {
public:
    explicit qvWidthAttributeOf(double width, qvLineWidthUnits units = qvLineWidthUnits_PIXELS)
        : the_width(width), the_units(units) {}

    double line_width() const { return the_width; }
    qvLineWidthUnits line_width_units() const { return the_units; }
    double line_width_pixels(double pixels_per_mm) const {
        return the_units == qvLineWidthUnits_MM ? the_width * pixels_per_mm : the_width;
    }

    void print(std::ostream& out) const override {
        qvPrintFrame(out, this->class_name().view(), *this)
            .line("  ", the_width)
            .line("  ", the_units);
    }

private:
    int are_equal(const qvGraphicalAttribute& other) const override {
        const Self& that = this->peer(other);
        return the_width == that.the_width && the_units == that.the_units;
    }

    double the_width;
    qvLineWidthUnits the_units;
};

/// The width of the lines that follow. The default is one pixel.
class qvLineWidth : public qvWidthAttributeOf<qvLineWidth, qvLINE_WIDTH, qvLINE_ATTRIBUTE> {
public:
    using qvWidthAttributeOf::qvWidthAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};
