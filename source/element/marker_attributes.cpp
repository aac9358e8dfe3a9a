/*
 * Supplies defaults and printing for the marker attributes, and comparison for the scale. Unless
 * set otherwise, a marker is an asterisk of colour 1 and scale 10.0.
 */
#include <qvs/element/marker_attributes.h>

qvGraphicalAttribute* qvMarkerType::static_default_value() {
    return new qvMarkerType(qvMARKER_ASTERISK);
}

void qvMarkerType::print(std::ostream& out) const {
    qvPrintFrame(out, "qvMarkerType", *this).enum_field("  ", the_value);
}

qvGraphicalAttribute* qvMarkerColour::static_default_value() {
    return new qvMarkerColour(1);
}

qvGraphicalAttribute* qvMarkerScale::static_default_value() {
    return new qvMarkerScale(10.0);
}

void qvMarkerScale::print(std::ostream& out) const {
    qvPrintFrame(out, "qvMarkerScale", *this).line("  ", the_scale).line("  ", the_units);
}

int qvMarkerScale::are_equal(const qvGraphicalAttribute& other) const {
    const qvMarkerScale& that = peer(other);
    return the_scale == that.the_scale && the_units == that.the_units;
}

qvGraphicalAttribute* qvMarkerPrecision::static_default_value() {
    return new qvMarkerPrecision(qvHARDWARE_SOFTWARE_MARKER_PRECISION);
}

void qvMarkerPrecision::print(std::ostream& out) const {
    qvPrintFrame(out, "qvMarkerPrecision", *this).enum_field("  ", the_value);
}
