/*
 * Supplies defaults, printing and comparison for attributes of annotation text. Each
 * static_default_value() allocates a new object on every call.
 */
#include <qvs/element/annotation_attributes.h>

qvGraphicalAttribute* qvACharHeight::static_default_value() {
    return new qvACharHeight(8.0, qvA_CHAR_HEIGHT_UNITS_MM);
}

void qvACharHeight::print(std::ostream& out) const {
    // The temporary frame lives until the end of the statement, so its destructor runs after both
    // fields are written.
    qvPrintFrame(out, "qvACharHeight", *this).line("  ", height()).line("  ", the_units);
}

// Compares without converting units, so equal sizes given in different units count as different.
// The heights must match exactly, with no tolerance.
int qvACharHeight::are_equal(const qvGraphicalAttribute& other) const {
    const qvACharHeight& that = peer(other);
    return height() == that.height() && the_units == that.the_units;
}

qvGraphicalAttribute* qvACharUpVector::static_default_value() {
    return new qvACharUpVector(giVector2(0, 1));
}

qvGraphicalAttribute* qvATextPath::static_default_value() {
    return new qvATextPath(qvPATH_RIGHT);
}

qvGraphicalAttribute* qvATextAlignment::static_default_value() {
    return new qvATextAlignment(qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL);
}

qvGraphicalAttribute* qvATextStyle::static_default_value() {
    return new qvATextStyle(qvA_TEXT_NOT_CONNECTED);
}

void qvATextStyle::print(std::ostream& out) const {
    qvPrintFrame(out, "qvATextStyle", *this).enum_field("  type: ", the_value);
}
