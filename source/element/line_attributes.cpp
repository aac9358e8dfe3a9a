#include <qvs/element/line_attributes.h>

qvGraphicalAttribute* qvLineStyle::static_default_value() {
    return new qvLineStyle(qvSOLID_LINE);
}

void qvLineStyle::print(std::ostream& out) const {
    qvPrintFrame(out, "qvLineStyle", *this).enum_field("  ", the_style);
}

int qvLineStyle::are_equal(const qvGraphicalAttribute& other) const {
    return the_style == peer(other).the_style;
}
