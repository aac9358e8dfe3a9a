/*
 * Supplies defaults and printing for three attributes that each wrap a single value. Each default
 * is a new object holding 0, reached through the table of default functions, and the print methods
 * differ only in their labels and layout.
 */
#include <qvs/element/index_attributes.h>

qvGraphicalAttribute* qvColourApproximationIndex::static_default_value() {
    return new qvColourApproximationIndex(0);
}

void qvColourApproximationIndex::print(std::ostream& out) const {
    qvPrintFrame(out, "qvColourApproximationIndex", *this).line("  ", the_value);
}

qvGraphicalAttribute* qvCameraIndex::static_default_value() {
    return new qvCameraIndex(0);
}

void qvCameraIndex::print(std::ostream& out) const {
    qvPrintFrame(out, "qvCameraIndex", *this).field("  index is ", the_value);
}

qvGraphicalAttribute* qvPickID::static_default_value() {
    return new qvPickID(0);
}

void qvPickID::print(std::ostream& out) const {
    qvPrintFrame(out, "qvPickID", *this).field("  id is ", the_value);
}
