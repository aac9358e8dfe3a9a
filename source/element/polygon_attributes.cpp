/*
 * Supplies the defaults and the printed form of the interior style and polygon mode attributes.
 * Without a setting, interiors are hollow while both faces are in fill mode.
 */
#include <qvs/element/polygon_attributes.h>

qvGraphicalAttribute* qvInteriorStyle::static_default_value() {
    return new qvInteriorStyle(qvINTERIOR_HOLLOW);
}

void qvInteriorStyle::print(std::ostream& out) const {
    qvPrintFrame(out, "qvInteriorStyle", *this).enum_field("  type: ", the_value);
}

qvGraphicalAttribute* qvPolygonMode::static_default_value() {
    return new qvPolygonMode(qvFACE_MODE_FILL, qvFACE_MODE_FILL, 1);
}

void qvPolygonMode::print(std::ostream& out) const {
    qvPrintFrame(out, "qvPolygonMode")
        .line("  the_front_mode = ", the_front_mode)
        .line("  the_back_mode = ", the_back_mode)
        .line("  the_honour_tri_cols = ", the_honour_tri_cols);
}

int qvPolygonMode::are_equal(const qvGraphicalAttribute& other) const {
    const qvPolygonMode& that = peer(other);
    // The triangle colour flag counts as well: two modes that fill both faces but differ in that
    // flag are unequal.
    return the_front_mode == that.the_front_mode && the_back_mode == that.the_back_mode &&
           the_honour_tri_cols == that.the_honour_tri_cols;
}
