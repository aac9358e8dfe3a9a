/*
 * Gives the attributes that govern the approximation and drawing of curves and surfaces their
 * defaults, dumps and comparisons. Every default is a newly allocated object. The comparisons
 * reach the other attribute's fields through peer(); approximation values and colours are compared
 * within a tolerance, the remaining fields exactly.
 */
#include <qvs/element/surface_attributes.h>

#include <algorithm>

qvGraphicalAttribute* qvSurfCharacteristic::static_default_value() {
    return new qvSurfCharacteristic(qvSURF_NONE);
}

void qvSurfCharacteristic::print(std::ostream& out) const {
    qvPrintFrame(out, "qvSurfCharacteristic", *this)
        .enum_field("  Characteristic type: ", the_characteristic)
        .field("  U Spacing: ", the_u_spacing)
        .field("  V Spacing: ", the_v_spacing);
}

// The spacings must match exactly here, unlike the U and V values of qvSurfApprox.
int qvSurfCharacteristic::are_equal(const qvGraphicalAttribute& other) const {
    const qvSurfCharacteristic& that = peer(other);
    return the_characteristic == that.the_characteristic && the_u_spacing == that.the_u_spacing &&
           the_v_spacing == that.the_v_spacing;
}

qvGraphicalAttribute* qvCurveApprox::static_default_value() {
    return new qvCurveApprox(qvCURVE_APPROX_MM_CHORDAL_DEV, 0.1);
}

void qvCurveApprox::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvCurveApprox", *this);
    print_limit(frame);
    // The wording for no limit appears in verbose dumps only; a plain dump prints the stored
    // number even when it stands for no limit.
    if (qvSprint_verbose() && !has_max_lines_per_curve())
        frame.line("  max_lines_per_curve has no limit ");
    else
        frame.field("  max_lines_per_curve: ", the_max_lines);
}

qvGraphicalAttribute* qvSurfApprox::static_default_value() {
    return new qvSurfApprox(qvSURF_APPROX_DC_CHORDAL_SIZE, 50.0, 50.0);
}

void qvSurfApprox::print(std::ostream& out) const {
    qvPrintFrame(out, "qvSurfApprox", *this)
        .enum_field("  Approximation type: ", the_approx_type)
        .field("  U Value: ", the_u_value)
        .field("  V Value: ", the_v_value);
}

// Equality within a tolerance does not carry over: of three U values spaced 0.6 of the tolerance
// apart, the first equals the second and the second the third, but the first and third differ by
// 1.2 and are unequal.
int qvSurfApprox::are_equal(const qvGraphicalAttribute& other) const {
    const qvSurfApprox& that = peer(other);
    return the_approx_type == that.the_approx_type &&
           std::abs(the_u_value - that.the_u_value) < tolerance &&
           std::abs(the_v_value - that.the_v_value) < tolerance;
}

qvGraphicalAttribute* qvSurfDrawStyle::static_default_value() {
    return new qvSurfDrawStyle(qvDEFAULT_SURF_DRAW_STYLE_VELL);
}

qvSurfDrawStyle::qvSurfDrawStyle() {
    share_line_attributes(1);
    line_colour(gsColour(1, 1, 1));
    line_style(qvSOLID_LINE);
    line_width(1.0);
}

qvSurfDrawStyle::qvSurfDrawStyle(qvDefaultSurfDrawStyleVell) : qvSurfDrawStyle() {
    visible(1);
    // Comes after the general setting so that the exception for internal curves stands.
    visible(qvSURF_CURVE_INTERNAL, 0);
}

// Gives 1 only when no curve type has its sharing switched off; a single 0 among the types makes
// the answer 0.
int qvSurfDrawStyle::share_line_attributes() const {
    return std::find(the_sharing.begin(), the_sharing.end(), 0) == the_sharing.end();
}

void qvSurfDrawStyle::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvSurfDrawStyle");
    // The curve type doubles as the index into each array, so the types must run from 0 without
    // gaps up to qvMAX_SURF_CURVE_TYPE.
    for (int type = 0; type < qvMAX_SURF_CURVE_TYPE; ++type) {
        frame.line("Curve Type = ", qvSurfCurveType{type}, " {")
            .line("Visible: ", the_visible[type])
            .line("Sharing: ", the_sharing[type])
            .line("Colour: ", the_colours[type])
            .line("Style: ", the_styles[type])
            .line("Width: ", the_widths[type])
            .line('}');
    }
    frame.line("U Internals: ", the_u_internal_curves)
        .line("V Internals: ", the_v_internal_curves)
        .line("Draw CC Breaks: ", the_draw_breaks);
}

// The colours come last because they need a call for each element, which a difference in an
// earlier field saves.
int qvSurfDrawStyle::are_equal(const qvGraphicalAttribute& other) const {
    const qvSurfDrawStyle& that = peer(other);
    return the_visible == that.the_visible && the_sharing == that.the_sharing &&
           the_styles == that.the_styles && the_widths == that.the_widths &&
           the_u_internal_curves == that.the_u_internal_curves &&
           the_v_internal_curves == that.the_v_internal_curves &&
           the_draw_breaks == that.the_draw_breaks &&
           std::equal(the_colours.begin(), the_colours.end(), that.the_colours.begin(),
                      [](const gsColour& a, const gsColour& b) { return a.equal(b, tolerance); });
}
