/*
 * Holds the coefficients and colours that describe how a surface reflects light, for front faces
 * and, through a subclass, for back faces. Values that follow from others are worked out when
 * those are set: the specular colour scaled by its coefficient, and a flag for an emissive colour
 * that is not zero. Comparison allows a small tolerance on numbers and colours, but none on flags.
 */
#include <qvs/element/reflection_attributes.h>

#include <cmath>

qvReflectionAttributes::qvReflectionAttributes()
    : qvReflectionAttributes(1.0, 0.5, 0.0, 0.5, 100.0, gsColour(1, 1, 1), gsColour()) {}

qvReflectionAttributes::qvReflectionAttributes(double ambient, double diffuse, double transmission,
                                               double specular, double specular_concentration,
                                               const gsColour& specular_colour,
                                               const gsColour& emissive_colour, int screen_door)
    : the_ambient(ambient), the_diffuse(diffuse), the_transmission(transmission),
      the_concentration(specular_concentration), the_specular_colour(specular_colour),
      the_emissive_colour(emissive_colour), the_screen_door(screen_door) {
    // The setter stores the coefficient and also fills the scaled colour. It reads
    // the_specular_colour, which the initialiser list has already set.
    this->specular(specular);
    emissive_colour.rgb(the_emissive_rgb);
    // One channel whose size reaches the tolerance is enough to set the flag; smaller values count
    // as zero.
    for (const double channel : the_emissive_rgb)
        the_emissive_colour_set |= std::abs(channel) >= tolerance;
}

qvGraphicalAttribute* qvReflectionAttributes::static_default_value() {
    return new qvReflectionAttributes;
}

void qvReflectionAttributes::specular(double coefficient) {
    the_specular = coefficient;
    the_specular_colour.rgb(the_scaled_specular_rgb);
    for (double& channel : the_scaled_specular_rgb)
        channel *= coefficient;
}

int qvReflectionAttributes::emission_factor(double& factor) const {
    // A negative value means that there is no factor: the result is 0 and `factor` is left
    // untouched. A factor of 0 is a valid one and is returned.
    if (the_emission_factor < 0)
        return 0;
    factor = the_emission_factor;
    return 1;
}

void qvReflectionAttributes::print(std::ostream& out) const {
    if (qvSprint_verbose())
        print_labelled(out);
    else
        print_values(out);
}

// The short form writes bare values, so their order is the only key to them. The emissive colour
// appears only in the labelled form.
void qvReflectionAttributes::print_values(std::ostream& out) const {
    qvPrintFrame frame(out, "qvReflectionAttributes");
    frame.line(the_ambient).line(the_diffuse).line(the_transmission).line(the_screen_door);
    frame.line(the_specular).line(the_concentration);
    out << the_specular_colour;
}

void qvReflectionAttributes::print_labelled(std::ostream& out) const {
    qvPrintFrame frame(out, "qvReflectionAttributes", *this);
    frame.line("  ambient reflection coefficient ", the_ambient)
        .line("  diffuse reflection coefficient ", the_diffuse)
        .line("  transmission factor ", the_transmission)
        .line(the_screen_door ? "Using screen door transparency"
                              : "Not using screen door transparency")
        .line("  specular reflection coefficient ", the_specular)
        .line("  specular concentration ", the_concentration);
    out << "  specular colour " << the_specular_colour;
    out << "  emmisive colour " << the_emissive_colour;
    frame.line(the_emissive_colour_set ? "emissive colour non-zero" : "emissive colour zero");
}

int qvReflectionAttributes::are_equal(const qvGraphicalAttribute& other) const {
    const qvReflectionAttributes& that = peer(other);
    // The tolerance is absolute, the same for a concentration near 100 as for a coefficient near
    // 1. Being near is not transitive: a may equal b and b equal c while a and c differ. A NaN is
    // unequal even to itself.
    const auto near = [](double a, double b) { return std::abs(a - b) < tolerance; };
    return near(the_ambient, that.the_ambient) && near(the_diffuse, that.the_diffuse) &&
           near(the_transmission, that.the_transmission) && near(the_specular, that.the_specular) &&
           near(the_concentration, that.the_concentration) &&
           near(the_environment_factor, that.the_environment_factor) &&
           the_specular_colour.equal(that.the_specular_colour, tolerance) &&
           the_emissive_colour.equal(that.the_emissive_colour, tolerance) &&
           the_screen_door == that.the_screen_door &&
           the_combine_tri_cols == that.the_combine_tri_cols &&
           the_reflect_environment == that.the_reflect_environment;
}

qvGraphicalAttribute* qvBackFaceReflectionAttributes::static_default_value() {
    return new qvBackFaceReflectionAttributes;
}

void qvBackFaceReflectionAttributes::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvBackFaceReflectionAttributes");
    // The qualified name runs the base version; a plain virtual call would come back here without
    // end.
    qvReflectionAttributes::print(out);
}
