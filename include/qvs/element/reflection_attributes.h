#pragma once

#include <qvs/base/colour.h>
#include <qvs/element/graphical_element.h>

/// The material of the surfaces that follow: how much of each kind of light they give back.
class qvReflectionAttributes
    : public qvAttributeOf<qvReflectionAttributes, qvREFLECTION_ATTRIBUTES, qvSHADING_ATTRIBUTE> {
public:
    /// The default: opaque, ambient 1, diffuse and specular 0.5, with white highlights of
    /// concentration 100.
    qvReflectionAttributes();
    /// With `screen_door` set, transmission leaves out pixels instead of blending them.
    qvReflectionAttributes(double ambient, double diffuse, double transmission, double specular,
                           double specular_concentration, const gsColour& specular_colour,
                           const gsColour& emissive_colour, int screen_door = 0);
    static qvGraphicalAttribute* static_default_value();

    qvReflectionAttributes& become(utCopy, const qvReflectionAttributes& other) {
        return *this = other;
    }

    double ambient() const { return the_ambient; }
    void ambient(double coefficient) { the_ambient = coefficient; }
    double diffuse() const { return the_diffuse; }
    void diffuse(double coefficient) { the_diffuse = coefficient; }
    /// From 0, opaque, to 1.
    double transmission() const { return the_transmission; }
    void transmission(double coefficient) { the_transmission = coefficient; }
    int use_screen_door_transparency() const { return the_screen_door; }

    double specular() const { return the_specular; }
    void specular(double coefficient);
    /// The exponent of highlights: the larger, the tighter.
    double specular_concentration() const { return the_concentration; }
    const gsColour& specular_colour_const() const { return the_specular_colour; }
    /// Red, green and blue of the specular colour, times the specular coefficient.
    const double* specular_colour_x_specular() const { return the_scaled_specular_rgb; }

    /// Red, green and blue.
    const double* rgb_emissive_colour() const { return the_emissive_rgb; }
    /// Whether the emissive colour is other than black.
    int emissive_colour_set() const { return the_emissive_colour_set; }
    /// Returns 1 and stores the factor when a surface emits a multiple of its own colour instead of
    /// the emissive colour.
    int emission_factor(double& factor) const;

    /// Whether colours given to single triangles are lit with this material.
    int combine_tri_cols_with_material() const { return the_combine_tri_cols; }
    void combine_tri_cols_with_material(int combine) { the_combine_tri_cols = combine; }

    int reflect_environment() const { return the_reflect_environment; }
    void reflect_environment(int reflect) { the_reflect_environment = reflect; }
    /// The weight of the reflected environment against the surface's own colour.
    double environment_reflection_factor() const { return the_environment_factor; }
    void environment_reflection_factor(double factor) { the_environment_factor = factor; }

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    int are_equal(const qvGraphicalAttribute& other) const override;
    void print_values(std::ostream& out) const;
    void print_labelled(std::ostream& out) const;

    double the_ambient;
    double the_diffuse;
    double the_transmission;
    double the_specular = 0;
    double the_concentration;
    gsColour the_specular_colour;
    gsColour the_emissive_colour;
    /// Negative for none.
    double the_emission_factor = -1;
    double the_environment_factor = 0.5;
    int the_screen_door;
    int the_combine_tri_cols = 1;
    int the_reflect_environment = 0;

    // The shader needs these at every pixel, so they are worked out as their sources change.
    bool the_emissive_colour_set = false;
    double the_scaled_specular_rgb[3] = {};
    double the_emissive_rgb[3] = {};
};

/// The material of back faces while `qvBackFaceFlag` is set, with the same default.
class qvBackFaceReflectionAttributes
    : public qvAttributeOf<qvBackFaceReflectionAttributes, qvBACK_FACE_REFLECTION_ATTRIBUTES,
                           qvSHADING_ATTRIBUTE, qvReflectionAttributes> {
public:
    using qvAttributeOf::qvAttributeOf;
    qvBackFaceReflectionAttributes() = default;
    explicit qvBackFaceReflectionAttributes(const qvReflectionAttributes& front) {
        become(utCOPY, front);
    }
    static qvGraphicalAttribute* static_default_value();

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
