/*
 * Joins the attribute base and a colour in one object: the base's virtual calls for printing and
 * comparing arrive here and are passed on to `gsColour`, which holds the value.
 */
#pragma once

#include <qvs/base/colour.h>
#include <qvs/element/graphical_element.h>

/// The base of an attribute that is a colour. Its `type()` is that of the element; the colour model
/// is `colour().type()`.
template <class Self, qvGraphicalElementType Type, qvGraphicalAttributeType Group>
class qvColourAttributeOf : public qvAttributeOf<Self, Type, Group>, public gsColour {
public:
    explicit qvColourAttributeOf(const gsColour& colour) : gsColour(colour) {}
    explicit qvColourAttributeOf(int index) : gsColour(index) {}
    qvColourAttributeOf(double red, double green, double blue) : gsColour(red, green, blue) {}
    explicit qvColourAttributeOf(const double* rgb) : gsColour(rgb) {}

    using gsColour::colour;
    // Copies out the `gsColour` part alone, so changing the result leaves the attribute as it was.
    // Without the using-declaration above, this name would hide the `colour` overloads of
    // `gsColour`.
    gsColour colour() const { return *this; }

    using gsColour::equal;
    using qvGraphicalAttribute::equal;
    using qvAttributeOf<Self, Type, Group>::type;

    void print(std::ostream& out) const override {
        // A named local, so that it lives until the colour has been printed.
        const qvPrintFrame frame(out, this->class_name().view(), *this);
        gsColour::print(out);
    }

private:
    int are_equal(const qvGraphicalAttribute& other) const override {
        // The qualified name selects the colour comparison, as `equal` is also brought in from
        // `qvGraphicalAttribute`.
        return gsColour::equal(this->peer(other), this->tolerance);
    }
};
