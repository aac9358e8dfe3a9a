/*
 * Prints lights and compares them, adding each kind's own members to the shared colour. The print
 * methods open a LightFrame, which writes the colour, and chain further lines where the light has
 * more to show. The comparisons need qvLight::are_equal to accept the colours, and then position,
 * direction or spot settings to agree within tolerance.
 */
#include <qvs/shading/light.h>

namespace {

// Used as a temporary that lasts to the end of the statement, so the lines chained onto it are
// written before the frame is destroyed.
struct LightFrame : qvPrintFrame {
    template <class Light>
    LightFrame(std::ostream& out, const Light& light) : qvPrintFrame(out, Light::ic_name()) {
        line("  colour is ", light.colour());
    }
};

} // namespace

int qvLight::are_equal(const qvLight& other) const {
    return the_colour.equal(other.the_colour, tolerance);
}

void qvAmbientLight::print(std::ostream& out) const {
    LightFrame(out, *this);
}

void qvPointLight::print(std::ostream& out) const {
    LightFrame(out, *this).line("  position is ", the_position);
}

// other must already be known to be a qvPointLight: the cast is unchecked, and another kind of
// light would be undefined behaviour. The overrides for the other lights below rely on the same
// rule.
int qvPointLight::are_equal(const qvLight& other) const {
    return qvLight::are_equal(other) &&
           the_position.coincident(static_cast<const qvPointLight&>(other).the_position, tolerance);
}

void qvDirectionalLight::print(std::ostream& out) const {
    LightFrame(out, *this).line("  direction is ", the_direction);
}

int qvDirectionalLight::are_equal(const qvLight& other) const {
    const auto& peer = static_cast<const qvDirectionalLight&>(other);
    return qvLight::are_equal(other) && the_direction.same_direction(peer.the_direction, tolerance);
}

void qvSpotLight::print(std::ostream& out) const {
    LightFrame(out, *this)
        .line("  position is ", the_position)
        .line("  direction is ", the_direction)
        .line("  spread angle is ", the_spread_angle, " radians")
        .line("  exponent is ", the_exponent);
}

int qvSpotLight::are_equal(const qvLight& other) const {
    const auto& peer = static_cast<const qvSpotLight&>(other);
    // Differences must be strictly below tolerance, so a gap of exactly that much counts as
    // unequal.
    return qvLight::are_equal(other) && std::abs(the_exponent - peer.the_exponent) < tolerance &&
           std::abs(the_spread_angle - peer.the_spread_angle) < tolerance &&
           the_position.coincident(peer.the_position, tolerance) &&
           the_direction.same_direction(peer.the_direction, tolerance);
}

void qvObserverLight::print(std::ostream& out) const {
    LightFrame(out, *this).line("  direction is ", the_direction);
}

int qvObserverLight::are_equal(const qvLight& other) const {
    const auto& peer = static_cast<const qvObserverLight&>(other);
    return qvLight::are_equal(other) && the_direction.same_direction(peer.the_direction, tolerance);
}

void qvSkyLight::print(std::ostream& out) const {
    LightFrame(out, *this);
}

void qvEnvLight::print(std::ostream& out) const {
    LightFrame(out, *this);
}
