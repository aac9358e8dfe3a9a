#pragma once

#include <qvs/shading/colour_approximation.h>

#include <array>

/// The pixel of a colour map whose entries 40 to 255 hold a 6 by 6 by 6 colour cube in a fixed
/// order; entries 0 to 39 are themselves. An index outside 0 to 255 is taken as the nearer end.
qvLong qvhp_indirect(qvLong pixel);
/// The 3:3:2 colour that slot `pixel` of the bit-shuffled colour map holds, clamped as above.
qvLong qvhp_mod_332_indirect(qvLong pixel);

/// A colour space whose pixel is sent through `qvhp_indirect`. The levels are the channels times
/// their maxima, so that only an exact 1.0 reaches the top level.
class qvHPColourSpaceApproximation : public qvColourSpaceApproximation {
public:
    UT_DECLARE_TYPE(qvHPColourSpaceApproximation, qvColourSpaceApproximation);
    QV_COUNT_INSTANCES(qvHPColourSpaceApproximation);

    using qvColourSpaceApproximation::qvColourSpaceApproximation;
    /// Takes the colour-space fields of `space`, of whatever kind it is.
    explicit qvHPColourSpaceApproximation(const qvColourSpaceApproximation& space)
        : qvColourSpaceApproximation(space) {}

    qvColourApproximationType type() const override { return qvHP_COLOUR_SPACE_APPROXIMATION; }
    using qvColourSpaceApproximation::approx;
    qvLong approx(double red, double green, double blue) const override;
    void approx(gsColour& colour) const override;
    void print(std::ostream& out) const override;
    int long_is_vell_image_format() const override { return 0; }
};

/// A colour space that also tells which colour a 3:3:2 colour map (eight reds, eight greens, four
/// blues) shows for each pixel that it makes.
class qvHPHoax332ColourSpaceApproximation : public qvColourSpaceApproximation {
public:
    UT_DECLARE_TYPE(qvHPHoax332ColourSpaceApproximation, qvColourSpaceApproximation);

    /// Makes pixels with the colour-space fields of `actual`, of whatever kind it is.
    explicit qvHPHoax332ColourSpaceApproximation(const qvColourSpaceApproximation& actual);

    qvColourApproximationType type() const override {
        return qvHP_HOAX_332_COLOUR_SPACE_APPROXIMATION;
    }
    int long_is_vell_image_format() const override { return 0; }
    void print(std::ostream& out) const override;

    /// `out` becomes `in` with the pixel as its index and, as its red, green and blue, the colour
    /// that the map shows for that pixel.
    void hoax_approx(const gsColour& in, gsColour& out) const;
    /// The colour that the map shows for the pixel of `in`.
    void hoax_approx(const gsColour& in, float* rgb) const;

protected:
    /// Puts at slot k the colour that slot `order[k]` held.
    void reorder_table(const qvLong* order);

private:
    /// The pixel of the colour, and the colour that the map shows for it.
    const double* shown_colour_of(const gsColour& colour, qvLong& pixel) const;

    qvColourSpaceApproximation the_hoax;
    double the_rgb_table[256][3];
};

/// The same, for a colour map whose slot k holds the 3:3:2 colour `inv_mod_map[k]`.
class qvHPHoaxMod332ColourSpaceApproximation : public qvHPHoax332ColourSpaceApproximation {
public:
    UT_DECLARE_TYPE(qvHPHoaxMod332ColourSpaceApproximation, qvHPHoax332ColourSpaceApproximation);

    explicit qvHPHoaxMod332ColourSpaceApproximation(const qvColourSpaceApproximation& actual);

    qvColourApproximationType type() const override {
        return qvHP_HOAX_MOD_332_COLOUR_SPACE_APPROXIMATION;
    }
    void print(std::ostream& out) const override;

    /// The shuffle of the map's slots and its inverse: mod_map[inv_mod_map[i]] is i.
    static const std::array<qvLong, 256> mod_map;
    static const std::array<qvLong, 256> inv_mod_map;
};
