#pragma once

#include <qvs/element/text_attributes.h>

/// The height of annotation text. The default is 8 mm.
class qvACharHeight
    : public qvAttributeOf<qvACharHeight, qvA_CHAR_HEIGHT, qvTEXT_ATTRIBUTE, qvCharHeight> {
public:
    explicit qvACharHeight(double height, qvACharHeightUnits units = qvA_CHAR_HEIGHT_UNITS_NPC)
        : qvAttributeOf(height), the_units(units) {}
    static qvGraphicalAttribute* static_default_value();

    qvACharHeightUnits units() const { return the_units; }

    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvACharHeightUnits the_units;
};

/// The up vector of annotation text, in the view plane. The default is (0, 1).
class qvACharUpVector
    : public qvAttributeOf<qvACharUpVector, qvA_CHAR_UPVECTOR, qvTEXT_ATTRIBUTE, qvCharUpVector> {
public:
    using qvAttributeOf::qvAttributeOf;
    static qvGraphicalAttribute* static_default_value();
};

/// The direction in which annotation text runs. The default is to the right.
class qvATextPath : public qvAttributeOf<qvATextPath, qvA_TEXT_PATH, qvTEXT_ATTRIBUTE, qvTextPath> {
public:
    using qvAttributeOf::qvAttributeOf;
    static qvGraphicalAttribute* static_default_value();
};

/// Which point of an annotation text lies on its anchor. The default is normal in both directions.
class qvATextAlignment : public qvAttributeOf<qvATextAlignment, qvA_TEXT_ALIGNMENT,
                                              qvTEXT_ATTRIBUTE, qvTextAlignment> {
public:
    using qvAttributeOf::qvAttributeOf;
    static qvGraphicalAttribute* static_default_value();
};

/// Whether a leader joins annotation text to its reference point. By default none does.
class qvATextStyle
    : public qvValueAttributeOf<qvATextStyle, qvA_TEXT_STYLE, qvTEXT_ATTRIBUTE, qvATextStyleType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvATextStyleType style_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
