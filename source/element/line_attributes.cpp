/*
 * Makes the default line attributes, colour 1, solid style and width 1.0, as a new object on each
 * call.
 */
#include <qvs/element/line_attributes.h>

qvGraphicalAttribute* qvLineColour::static_default_value() {
    return new qvLineColour(1);
}

qvGraphicalAttribute* qvLineStyle::static_default_value() {
    return new qvLineStyle(qvSOLID_LINE);
}

void qvLineStyle::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLineStyle", *this).enum_field("  ", the_value);
}

qvGraphicalAttribute* qvLineWidth::static_default_value() {
    return new qvLineWidth(1.0);
}
