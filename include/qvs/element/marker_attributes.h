#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/base/text_enums.h>
#include <qvs/element/colour_attribute.h>
#include <qvs/element/value_attribute.h>

/// The symbol of the markers that follow. The default is an asterisk.
class qvMarkerType
    : public qvValueAttributeOf<qvMarkerType, qvMARKER_TYPE, qvMARKER_ATTRIBUTE, qvMarkerSymbol> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvMarkerSymbol marker_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The colour of the markers that follow. The default is colour index 1.
class qvMarkerColour
    : public qvColourAttributeOf<qvMarkerColour, qvMARKER_COLOUR, qvMARKER_ATTRIBUTE> {
public:
    using qvColourAttributeOf::qvColourAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// The size of the markers that follow. The default is 10 pixels.
class qvMarkerScale : public qvAttributeOf<qvMarkerScale, qvMARKER_SCALE, qvMARKER_ATTRIBUTE> {
public:
    explicit qvMarkerScale(double scale, qvACharHeightUnits units = qvA_CHAR_HEIGHT_UNITS_PIXELS)
        : the_scale(scale), the_units(units) {}
    static qvGraphicalAttribute* static_default_value();

    double scale() const { return the_scale; }
    qvACharHeightUnits units() const { return the_units; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    double the_scale;
    qvACharHeightUnits the_units;
};

/// Who draws the markers that follow. By default the device does, where it can.
class qvMarkerPrecision : public qvValueAttributeOf<qvMarkerPrecision, qvMARKER_PRECISION,
                                                    qvMARKER_ATTRIBUTE, qvMarkerPrecisionType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvMarkerPrecisionType precision_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
