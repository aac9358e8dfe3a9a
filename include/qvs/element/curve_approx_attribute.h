#pragma once

#include <qvs/base/attribute_enums.h>
#include <qvs/element/graphical_element.h>
#include <qvs/platform/utility/copy.h>

#include <cmath>

/// The base of an attribute that says how finely curves are turned into lines, and into how many at
/// most.
template <class Self, qvGraphicalElementType Type, qvGraphicalAttributeType Group>
class qvCurveApproxAttributeOf : public qvAttributeOf<Self, Type, Group> {
public:
    Self& become(utCopy, const Self& other) { return static_cast<Self&>(*this) = other; }

    qvCurveApproxType approx_type() const { return the_approx_type; }
    /// The limit, in the units that the type names.
    double value() const { return the_value; }

protected:
    qvCurveApproxAttributeOf(qvCurveApproxType type, double value, int max_lines)
        : the_max_lines(max_lines), the_approx_type(type), the_value(value) {}

    void print_limit(qvPrintFrame& frame) const {
        frame.enum_field("  Approximation type: ", the_approx_type).field("  Value: ", the_value);
    }

    int the_max_lines;

private:
    int are_equal(const qvGraphicalAttribute& other) const override {
        const Self& that = this->peer(other);
        return the_approx_type == that.the_approx_type && the_max_lines == that.the_max_lines &&
               std::abs(the_value - that.the_value) < this->tolerance;
    }

    qvCurveApproxType the_approx_type;
    double the_value;
};
