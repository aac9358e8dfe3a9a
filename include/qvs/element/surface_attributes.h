#pragma once

#include <qvs/base/colour.h>
#include <qvs/element/curve_approx_attribute.h>

#include <array>
#include <concepts>

/// The lines that a device adds to the NURBS surfaces that it draws itself. The default is none.
class qvSurfCharacteristic
    : public qvAttributeOf<qvSurfCharacteristic, qvSURF_CHARACTERISTIC, qvSURF_ATTRIBUTE> {
public:
    explicit qvSurfCharacteristic(qvSurfCharacteristicType type) : the_characteristic(type) {}
    static qvGraphicalAttribute* static_default_value();

    qvSurfCharacteristicType characteristic_type() const { return the_characteristic; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvSurfCharacteristicType the_characteristic;
    // The spacing of iso-parametric lines, in U and in V; a device that draws them reads these.
    int the_u_spacing = 1;
    int the_v_spacing = 1;
};

/// Selects the curve approximation that allows any number of lines.
enum qvNoMaxLinesCurveApprox : int { qvNO_MAX_LINES_CURVE_APPROX };

/// How finely the curves that follow are turned into lines. The default is within 0.1 mm.
class qvCurveApprox
    : public qvCurveApproxAttributeOf<qvCurveApprox, qvCURVE_APPROX, qvSURF_ATTRIBUTE> {
public:
    /// A maximum of 0 or less is no limit.
    qvCurveApprox(qvCurveApproxType type, double value, int max_lines_per_curve = 5000)
        : qvCurveApproxAttributeOf(type, value, max_lines_per_curve) {}
    qvCurveApprox(qvCurveApproxType type, double value, qvNoMaxLinesCurveApprox)
        : qvCurveApprox(type, value, -1) {}
    static qvGraphicalAttribute* static_default_value();

    int max_lines_per_curve() const { return the_max_lines; }
    int has_max_lines_per_curve() const { return the_max_lines > 0; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// How finely the surfaces that follow are tessellated. The default is chords of 50 pixels.
class qvSurfApprox : public qvAttributeOf<qvSurfApprox, qvSURF_APPROX, qvSURF_ATTRIBUTE> {
public:
    qvSurfApprox(qvSurfApproxType type, double u_value, double v_value)
        : the_approx_type(type), the_u_value(u_value), the_v_value(v_value) {}
    static qvGraphicalAttribute* static_default_value();

    qvSurfApproxType approx_type() const { return the_approx_type; }
    double u_value() const { return the_u_value; }
    double v_value() const { return the_v_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvSurfApproxType the_approx_type;
    double the_u_value;
    double the_v_value;
};

/// Selects the draw style that is the default.
enum qvDefaultSurfDrawStyleVell : int { qvDEFAULT_SURF_DRAW_STYLE_VELL };

/// Which curves make up the wireframe of the surfaces that follow, and how each type of curve
/// looks. A setter that takes no curve type sets all four.
class qvSurfDrawStyle : public qvAttributeOf<qvSurfDrawStyle, qvSURF_DRAW_STYLE, qvSURF_ATTRIBUTE> {
public:
    /// Nothing is visible.
    qvSurfDrawStyle();
    /// All but the internal curves are visible.
    explicit qvSurfDrawStyle(qvDefaultSurfDrawStyleVell);
    qvSurfDrawStyle(utCopy, const qvSurfDrawStyle& other) : qvSurfDrawStyle(other) {}
    static qvGraphicalAttribute* static_default_value();

    int visible(qvSurfCurveType type) const { return the_visible[type]; }
    void visible(qvSurfCurveType type, int on) { the_visible[type] = on; }
    // A plain `int` here would make the getter ambiguous, since a curve type converts to one.
    void visible(std::integral auto on) { the_visible.fill(on); }

    /// While a type shares them, as all do at first, it is drawn with the line attributes in force
    /// instead of its own colour, style and width.
    int share_line_attributes(qvSurfCurveType type) const { return the_sharing[type]; }
    void share_line_attributes(qvSurfCurveType type, int on) { the_sharing[type] = on; }
    void share_line_attributes(std::integral auto on) { the_sharing.fill(on); }
    /// Whether all four types share them.
    int share_line_attributes() const;

    gsColour line_colour(qvSurfCurveType type) const { return the_colours[type]; }
    void line_colour(qvSurfCurveType type, const gsColour& colour) { the_colours[type] = colour; }
    void line_colour(const gsColour& colour) { the_colours.fill(colour); }

    qvLineStyleType line_style(qvSurfCurveType type) const { return the_styles[type]; }
    void line_style(qvSurfCurveType type, qvLineStyleType style) { the_styles[type] = style; }
    void line_style(qvLineStyleType style) { the_styles.fill(style); }

    double line_width(qvSurfCurveType type) const { return the_widths[type]; }
    void line_width(qvSurfCurveType type, double width) { the_widths[type] = width; }
    template <class Number>
    void line_width(Number width) requires std::is_arithmetic_v<Number> {
        the_widths.fill(width);
    }

    int num_u_internal_curves() const { return the_u_internal_curves; }
    void num_u_internal_curves(int count) { the_u_internal_curves = count; }
    int num_v_internal_curves() const { return the_v_internal_curves; }
    void num_v_internal_curves(int count) { the_v_internal_curves = count; }

    /// Whether curves are drawn even along those joins of patches at which curvature is continuous.
    int draw_curvature_continuous_breaks() const { return the_draw_breaks; }
    void draw_curvature_continuous_breaks(int on) { the_draw_breaks = on; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    template <class Value>
    using ByCurveType = std::array<Value, qvMAX_SURF_CURVE_TYPE>;

    ByCurveType<int> the_visible{};
    ByCurveType<int> the_sharing{};
    ByCurveType<gsColour> the_colours{};
    ByCurveType<qvLineStyleType> the_styles{};
    ByCurveType<double> the_widths{};
    int the_u_internal_curves = 1;
    int the_v_internal_curves = 1;
    int the_draw_breaks = 0;
};
