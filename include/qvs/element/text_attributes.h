#pragma once

#include <qvs/base/text_enums.h>
#include <qvs/element/curve_approx_attribute.h>
#include <qvs/element/line_attributes.h>

/// The entry of the renderer's font table in which text is set. The default is 0.
class qvTextFontIndex
    : public qvValueAttributeOf<qvTextFontIndex, qvTEXTFONT_INDEX, qvTEXT_ATTRIBUTE, int> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    int index() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The height of characters, in modelling coordinates. The default is 0.01.
class qvCharHeight
    : public qvValueAttributeOf<qvCharHeight, qvCHAR_HEIGHT, qvTEXT_ATTRIBUTE, double> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    double height() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Extra room between characters. The default is none.
class qvCharSpacing
    : public qvValueAttributeOf<qvCharSpacing, qvCHAR_SPACING, qvTEXT_ATTRIBUTE, double> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    double spacing() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The factor by which characters are widened. The default is 1.
class qvCharExpansion
    : public qvValueAttributeOf<qvCharExpansion, qvCHAR_EXPANSION, qvTEXT_ATTRIBUTE, double> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    double expansion() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The direction, in the plane of the text, from the foot of a character to its top. The default is
/// (0, 1).
class qvCharUpVector : public qvAttributeOf<qvCharUpVector, qvCHAR_UPVECTOR, qvTEXT_ATTRIBUTE> {
public:
    explicit qvCharUpVector(const giVector2& up) : the_up(up) {}
    static qvGraphicalAttribute* static_default_value();

    /// It has length 1.
    giVector2 upvector() const { return the_up; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    giUnitVec2 the_up;
};

/// The width of the strokes of characters. The default is one pixel.
class qvCharLineWidth
    : public qvWidthAttributeOf<qvCharLineWidth, qvCHAR_LINE_WIDTH, qvTEXT_ATTRIBUTE> {
public:
    using qvWidthAttributeOf::qvWidthAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// The direction in which text runs. The default is to the right.
class qvTextPath
    : public qvValueAttributeOf<qvTextPath, qvTEXT_PATH, qvTEXT_ATTRIBUTE, qvTextPathType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    static qvGraphicalAttribute* static_default_value();

    qvTextPathType path_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Two settings, each of which takes effect only while it is in use: the precision of text, and the
/// height up to which text may be drawn as bitmaps.
class qvTextPrecision : public qvAttributeOf<qvTextPrecision, qvTEXT_PRECISION, qvTEXT_ATTRIBUTE> {
public:
    /// The default: stroke precision and bitmaps up to 20 mm, both in use.
    qvTextPrecision() = default;
    /// Sets the precision alone.
    explicit qvTextPrecision(qvTextPrecisionType precision)
        : the_precision(precision), the_use_bitmap_data(0) {}
    static qvGraphicalAttribute* static_default_value();

    qvTextPrecisionType precision_type() const { return the_precision; }
    /// In millimetres.
    int max_bitmap_height() const { return the_max_bitmap_height; }
    void max_bitmap_height(int height) { the_max_bitmap_height = height; }

    /// Whether a setting is in use. An unknown one never is.
    int use_data(qvTextPrecisionDataType setting) const;
    void use_data(qvTextPrecisionDataType setting, int use);

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvTextPrecisionType the_precision = qvSTROKE_PRECISION;
    int the_use_precision_data = 1;
    int the_use_bitmap_data = 1;
    int the_max_bitmap_height = 20;
};

/// Which point of a text lies on its anchor. The default is normal in both directions.
class qvTextAlignment : public qvAttributeOf<qvTextAlignment, qvTEXT_ALIGNMENT, qvTEXT_ATTRIBUTE> {
public:
    qvTextAlignment(qvHorizontalAlignmentType horizontal, qvVerticalAlignmentType vertical)
        : the_horizontal(horizontal), the_vertical(vertical) {}
    static qvGraphicalAttribute* static_default_value();

    qvHorizontalAlignmentType horizontal() const { return the_horizontal; }
    qvVerticalAlignmentType vertical() const { return the_vertical; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvHorizontalAlignmentType the_horizontal;
    qvVerticalAlignmentType the_vertical;
};

/// The colour of text and annotation text. The default is colour index 1.
class qvTextColour : public qvColourAttributeOf<qvTextColour, qvTEXT_COLOUR, qvTEXT_ATTRIBUTE> {
public:
    using qvColourAttributeOf::qvColourAttributeOf;
    static qvGraphicalAttribute* static_default_value();
    void draw(qvRenderer* renderer) const override;
};

/// How finely the curves of glyphs are turned into lines. The default is within 0.1 mm.
class qvTextCurveApprox
    : public qvCurveApproxAttributeOf<qvTextCurveApprox, qvTEXT_CURVE_APPROX, qvTEXT_ATTRIBUTE> {
public:
    qvTextCurveApprox(qvCurveApproxType type, double value, int max_lines_per_char = 250)
        : qvCurveApproxAttributeOf(type, value, max_lines_per_char) {}
    static qvGraphicalAttribute* static_default_value();

    int max_lines_per_char() const { return the_max_lines; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Whether text uses its font's kerning pairs. The default is off.
class qvTextKerning : public qvValueAttributeOf<qvTextKerning, qvTEXT_KERNING, qvTEXT_ATTRIBUTE,
                                                qvTextKerningType> {
public:
    using qvValueAttributeOf::qvValueAttributeOf;
    qvTextKerning(utCopy, const qvTextKerning& other) : qvTextKerning(other) {}
    static qvGraphicalAttribute* static_default_value();

    qvTextKerningType kerning_type() const { return the_value; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// Select a constructor of `qvHatchStyle`.
enum qvHatchStyleOff : int { qvHATCH_STYLE_OFF };
enum qvHatchStyleOn : int { qvHATCH_STYLE_ON };

/// Whether outline glyphs are filled with lines, and with how many. The default is 16.
class qvHatchStyle : public qvAttributeOf<qvHatchStyle, qvHATCH_STYLE, qvTEXT_ATTRIBUTE> {
public:
    explicit qvHatchStyle(qvHatchStyleOff) : the_hatching(qvHATCH_OFF), the_hatches(0) {}
    qvHatchStyle(qvHatchStyleOn, int hatches) : the_hatching(qvHATCH_ON), the_hatches(hatches) {}
    static qvGraphicalAttribute* static_default_value();

    qvHatchStyleType hatch_type() const { return the_hatching; }
    int number_hatches() const { return the_hatches; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;

    qvHatchStyleType the_hatching;
    int the_hatches;
};
