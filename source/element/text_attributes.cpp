/*
 * Gives the text and hatch attributes their defaults and, for most of them, a dump. Each default
 * is a new object on every call. The comparisons written here reach the other attribute through
 * peer() and match field for field, except for the up vector, which is compared by direction
 * within a tolerance.
 */
#include <qvs/element/text_attributes.h>

qvGraphicalAttribute* qvTextFontIndex::static_default_value() {
    return new qvTextFontIndex(0);
}

void qvTextFontIndex::print(std::ostream& out) const {
    qvPrintFrame(out, "qvTextFontIndex", *this).field("  index is ", the_value);
}

qvGraphicalAttribute* qvCharHeight::static_default_value() {
    return new qvCharHeight(0.01);
}

void qvCharHeight::print(std::ostream& out) const {
    qvPrintFrame(out, "qvCharHeight", *this).line("  ", the_value);
}

qvGraphicalAttribute* qvCharSpacing::static_default_value() {
    return new qvCharSpacing(0.0);
}

void qvCharSpacing::print(std::ostream& out) const {
    qvPrintFrame(out, "qvCharSpacing", *this).line("  ", the_value);
}

qvGraphicalAttribute* qvCharExpansion::static_default_value() {
    return new qvCharExpansion(1.0);
}

void qvCharExpansion::print(std::ostream& out) const {
    qvPrintFrame(out, "qvCharExpansion", *this).line("  ", the_value);
}

qvGraphicalAttribute* qvCharUpVector::static_default_value() {
    return new qvCharUpVector(giVector2(0, 1));
}

void qvCharUpVector::print(std::ostream& out) const {
    qvPrintFrame(out, class_name().view(), *this).field("  vector: ", the_up);
}

// Being parallel is not enough, since opposite vectors are parallel too: (0, 1) and (0, -1) have a
// dot product of -1 and so are unequal, while two vectors that point nearly the same way have a
// positive one and are equal.
int qvCharUpVector::are_equal(const qvGraphicalAttribute& other) const {
    const giUnitVec2& up = peer(other).the_up;
    // A zero vector has no direction to agree in, yet it equals its copy.
    return the_up == up || (the_up.parallel(up, tolerance) && dot(the_up, up) > 0);
}

qvGraphicalAttribute* qvCharLineWidth::static_default_value() {
    return new qvCharLineWidth(1.0);
}

qvGraphicalAttribute* qvTextPath::static_default_value() {
    return new qvTextPath(qvPATH_RIGHT);
}

void qvTextPath::print(std::ostream& out) const {
    qvPrintFrame(out, class_name().view(), *this).enum_field("  ", the_value);
}

// Passes no values, unlike the other defaults here, so what it holds is decided by the constructor
// without arguments; a change of default belongs there.
qvGraphicalAttribute* qvTextPrecision::static_default_value() {
    return new qvTextPrecision;
}

// A setting other than the two known ones reads as 0, the same answer as a known one that is
// switched off.
int qvTextPrecision::use_data(qvTextPrecisionDataType setting) const {
    if (setting == qvTEXT_PRECISION_DATA)
        return the_use_precision_data;
    return setting == qvTEXT_PRECISION_BITMAP_DATA ? the_use_bitmap_data : 0;
}

// Only the named switch changes, and the other keeps its value. An unknown setting is ignored
// without an error, which matches the 0 that the getter returns for it.
void qvTextPrecision::use_data(qvTextPrecisionDataType setting, int use) {
    if (setting == qvTEXT_PRECISION_DATA)
        the_use_precision_data = use;
    else if (setting == qvTEXT_PRECISION_BITMAP_DATA)
        the_use_bitmap_data = use;
}

void qvTextPrecision::print(std::ostream& out) const {
    qvPrintFrame(out, "qvTextPrecision", *this)
        .enum_field("type: ", the_precision)
        .line("use precision data: ", the_use_precision_data)
        .line("use bitmap data: ", the_use_bitmap_data)
        .line("max bitmap height: ", the_max_bitmap_height);
}

// All four fields count whatever the switches say: two attributes with bitmap data off are still
// unequal when their maximum bitmap heights differ.
int qvTextPrecision::are_equal(const qvGraphicalAttribute& other) const {
    const qvTextPrecision& that = peer(other);
    return the_precision == that.the_precision &&
           the_use_precision_data == that.the_use_precision_data &&
           the_use_bitmap_data == that.the_use_bitmap_data &&
           the_max_bitmap_height == that.the_max_bitmap_height;
}

qvGraphicalAttribute* qvTextAlignment::static_default_value() {
    return new qvTextAlignment(qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL);
}

void qvTextAlignment::print(std::ostream& out) const {
    qvPrintFrame(out, class_name().view(), *this)
        .enum_field("  horiz: ", the_horizontal)
        .enum_field("  verti: ", the_vertical);
}

int qvTextAlignment::are_equal(const qvGraphicalAttribute& other) const {
    const qvTextAlignment& that = peer(other);
    return the_horizontal == that.the_horizontal && the_vertical == that.the_vertical;
}

qvGraphicalAttribute* qvTextColour::static_default_value() {
    return new qvTextColour(1);
}

// Uses the same kind of limit and the same 0.1 as the default of qvCurveApprox, but states them
// separately, so a change to one does not reach the other.
qvGraphicalAttribute* qvTextCurveApprox::static_default_value() {
    return new qvTextCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1);
}

void qvTextCurveApprox::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvTextCurveApprox", *this);
    print_limit(frame);
    // The stored number is printed as it is, even in a verbose dump, where qvCurveApprox would put
    // the absence of a limit into words.
    frame.field("  max_lines_per_char: ", the_max_lines);
}

qvGraphicalAttribute* qvTextKerning::static_default_value() {
    return new qvTextKerning(qvTEXT_KERNING_OFF);
}

void qvTextKerning::print(std::ostream& out) const {
    qvPrintFrame(out, "qvTextKerning", *this).line(the_value);
}

qvGraphicalAttribute* qvHatchStyle::static_default_value() {
    return new qvHatchStyle(qvHATCH_STYLE_ON, 16);
}

void qvHatchStyle::print(std::ostream& out) const {
    qvPrintFrame(out, "qvHatchStyle", *this).line("  ", the_hatching).line("  ", the_hatches);
}

// The number of hatches counts even when hatching is off in both, so such attributes with 16 and 8
// hatches are unequal.
int qvHatchStyle::are_equal(const qvGraphicalAttribute& other) const {
    const qvHatchStyle& that = peer(other);
    return the_hatching == that.the_hatching && the_hatches == that.the_hatches;
}
