// Reflectance maps after Blinn and Newell, "Texture and reflection in computer generated images"
// (1976), and Horn, "Hill shading and the reflectance map" (1981): with every light at infinity
// and the viewer along the view z axis, the light a surface gives back depends on its normal alone.

#include <qvs/shading/reflectance_map.h>

#include <qvs/element/reflection_attributes.h>
#include <qvs/platform/utility/math.h>
#include <qvs/platform/utility/saturate.h>
#include <qvs/render/camera.h>
#include <qvs/shading/light_attributes.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

// One limit serves several tests: whether a light is white, whether a vector or weight is too
// small to use, and whether two concentrations are the same.
constexpr double tolerance = 1e-5;

/// A one-cell step from x toward 0.
double toward_zero(double x, double step) {
    return x > 0 ? x - step : x < 0 ? x + step : 0.0;
}

} // namespace

// The size is made odd so that one cell lies exactly at the centre: 64 becomes 65 with a half of
// 32, and cell (32, 32) stands for the normal (0, 0, 1). The size must be at least 2, since
// `make_normal` divides by the half.
qvReflectanceMap::qvReflectanceMap(int size)
    : the_size(size % 2 == 1 ? size : size + 1), the_half((the_size - 1) / 2) {}

// The channel count and the grids have to be settled first, because `make_map` writes into them.
void qvReflectanceMap::set(qvLightSet* lights) {
    set_converted_lights(lights);
    make_map();
}

void qvReflectanceMap::set_converted_lights(qvLightSet* lights) {
    // The handle takes the new set before it lets the old one go, which may be the same set.
    the_lights = lights;
    // White lights give equal red, green and blue, so one grid is enough; a single coloured light
    // calls for three.
    the_channels = 1;
    for (qvTableIterator it(*the_lights); ++it;) {
        const auto* light = static_cast<const qvLight*>(it());
        if (light && !light->white_light(tolerance))
            the_channels = 3;
    }
    const std::size_t cells = static_cast<std::size_t>(the_size) * the_size;
    for (int k = 0; k < the_channels; ++k) {
        // A grid that exists is kept as it is, since `tabulate` overwrites each cell of the
        // channels in use.
        if (the_grids[k].empty())
            the_grids[k].assign(cells, 0.0f);
    }
}

// Compares with the converted set, so the argument must have been through `convert_lights` as
// well.
int qvReflectanceMap::useable(const qvLightSet& lights) const {
    return the_lights && the_lights->equal(lights);
}

float qvReflectanceMap::value(const giVector3& normal, int channel) const {
    // The test is written as a negation so that a length that is not a number is turned away too.
    if (!(normal.length() >= tolerance) || channel < 0 || channel > 2 || the_grids[channel].empty())
        return 0.0f;
    // A normal on the rim, or one a little longer than 1, would read past the last row or column.
    const int last = the_size - 1;
    // Maps -1..1 onto the cells: with a half of 32, x = 0.5 lands on 48. Only x and y choose the
    // cell, so normals that differ just in the sign of z read the same value.
    const double u = std::clamp(normal.x * the_half + the_half, 0.0, double(last));
    const double v = std::clamp(normal.y * the_half + the_half, 0.0, double(last));
    const int i = static_cast<int>(u), j = static_cast<int>(v);
    const int i1 = std::min(i + 1, last), j1 = std::min(j + 1, last);
    const double fu = u - i, fv = v - j;
    double a, b;
    // Blends four cells, first along x and then along y. Cells of 0.2 and 0.6 with `fu` = 0.25
    // give `a` = 0.3; with `b` = 0.5 and `fv` = 0.5 the result is 0.4. Neighbours whose weight is
    // within the tolerance are not read when x falls on a cell.
    if (fu > tolerance) {
        a = cell(channel, i, j) * (1 - fu) + cell(channel, i1, j) * fu;
        b = cell(channel, i, j1) * (1 - fu) + cell(channel, i1, j1) * fu;
    } else {
        a = cell(channel, i, j);
        b = fv > tolerance ? cell(channel, i, j1) : 0.0;
    }
    return static_cast<float>((1 - fv) * a + fv * b);
}

// With a half of 32, cell (48, 32) gives x = 0.5, y = 0 and z of about 0.866. Cells outside the
// unit circle return 0 with z = 0, but x and y stay as computed, which `make_normal_special`
// relies on.
int qvReflectanceMap::make_normal(int i, int j, giVector3& n) const {
    n.x = static_cast<double>(i - the_half) / the_half;
    n.y = static_cast<double>(j - the_half) / the_half;
    const double zz = 1 - n.x * n.x - n.y * n.y;
    n.z = zz >= 0 ? std::sqrt(zz) : 0.0;
    return zz >= 0;
}

// Also accepts cells just outside the circle and gives them a normal on the rim. Otherwise they
// would hold 0, and `value` would blend that darkness into normals near the rim.
int qvReflectanceMap::make_normal_special(int i, int j, giVector3& n) const {
    if (make_normal(i, j, n))
        return 1;
    const double step = 1.0 / the_half;
    // A cell counts as just outside when one step inwards on both axes reaches the circle. With a
    // half of 2, cell (4, 3) is (1, 0.5); the step leads to (0.5, 0), so it gets the unit normal
    // (0.894, 0.447, 0).
    const double x = toward_zero(n.x, step), y = toward_zero(n.y, step);
    if (1 - x * x - y * y < 0)
        return 0;
    n = giVector3(n.x, n.y, 0).unit();
    return 1;
}

// The way back from a normal to a cell, without blending. Nothing is clamped to the grid, so x and
// y must lie within -1 to 1.
void qvReflectanceMap::convert_normal(const giVector3& normal, int* i, int* j) const {
    *i = ut_saturate(the_half * normal.x) + the_half;
    *j = ut_saturate(the_half * normal.y) + the_half;
}

// Fills each cell with the sum over the directional lights of colour times weight. The derived
// classes supply the weight, and cells without a normal are set to 0.
void qvReflectanceMap::tabulate(Weight weight, int exponent) {
    for (int i = 0; i < the_size; ++i) {
        for (int j = 0; j < the_size; ++j) {
            double sum[3] = {};
            giVector3 normal;
            if (make_normal_special(i, j, normal)) {
                for (qvTableIterator it(*the_lights); ++it;) {
                    const auto* light = static_cast<const qvLight*>(it());
                    // Ambient light does not vary with the normal, so it stays out of the grids.
                    if (!light || light->type() != qvDIRECTIONAL_LIGHT)
                        continue;
                    const auto& directional = static_cast<const qvDirectionalLight&>(*light);
                    const double w = weight(directional.direction(), normal, exponent);
                    const gsColour& colour = light->colour();
                    sum[0] += colour.red() * w;
                    sum[1] += colour.green() * w;
                    sum[2] += colour.blue() * w;
                }
            }
            for (int k = 0; k < the_channels; ++k)
                the_grids[k][static_cast<std::size_t>(i) * the_size + j] =
                    static_cast<float>(sum[k]);
        }
    }
}

// Returns a new set that the caller takes over. It holds new lights in view coordinates, for the
// lights that are on, with everything but ambient light turned into directional light.
qvLightSet* qvReflectanceMap::convert_lights(const qvCamera& camera, const qvLightSet& lights,
                                             const qvLightState& state) {
    auto* converted = new qvLightSet;
    const auto to_view = [&](const giVector3& v) { return camera.transform(v, qvWORLD, qvVIEW); };
    const auto add_directional = [&](const qvLight& light, const giVector3& direction) {
        converted->add(new qvDirectionalLight(light.colour(), direction));
    };
    for (const int number : state.lights_on()) {
        const qvLight* light = lights[number];
        if (!light)
            continue;
        switch (light->type()) {
        case qvAMBIENT_LIGHT:
            converted->add(light->copy());
            break;
        case qvPOINT_LIGHT:
            // A point light is treated as infinitely far away, shining from its position towards
            // the world origin: one at (0, 0, 5) travels along (0, 0, -5) before the change to
            // view space. One at the origin has no direction and is dropped.
            if (const giVector3 direction =
                    to_view(giORIGIN - static_cast<const qvPointLight*>(light)->position());
                direction.length_squared() > 0)
                add_directional(*light, direction);
            break;
        case qvDIRECTIONAL_LIGHT:
            add_directional(*light,
                            to_view(static_cast<const qvDirectionalLight*>(light)->direction()));
            break;
        // Only the direction of a spot light survives; the map has no place for anything that
        // varies with position.
        case qvSPOT_LIGHT:
            add_directional(*light, to_view(static_cast<const qvSpotLight*>(light)->direction()));
            break;
        // This direction is already relative to the viewer, so transforming it would turn it
        // twice.
        case qvOBSERVER_LIGHT:
            add_directional(*light, static_cast<const qvObserverLight*>(light)->direction());
            break;
        default:
            break;
        }
    }
    return converted;
}

void qvReflectanceMap::print(std::ostream& out, int depth) const {
    qvPrintFrame frame(out, "qvReflectanceMap");
    if (the_lights) {
        out << "Converted lights are ";
        the_lights->print(out);
    } else {
        frame.line("Converted lights are NULL");
    }
    frame.line("Total of ", the_channels, " reflectance maps").line("Map size is ", the_size);
    // A depth of 0 prints the heading alone, 1 adds the cell values and 2 the normal of each cell.
    if (depth < 1)
        return;
    frame.line("Map size/2 is ", the_half).line("Actual reflection map has values: ");
    for (int i = 0; i < the_size; ++i) {
        for (int j = 0; j < the_size; ++j) {
            out << "< " << i << " , " << j;
            if (depth >= 2) {
                giVector3 normal;
                if (!make_normal(i, j, normal))
                    normal.unitize();
                out << " > = normal " << normal << " of ";
            } else {
                out << " > of ";
            }
            if (the_channels == 3)
                frame.line("< ", cell(0, i, j), " , ", cell(1, i, j), " , ", cell(2, i, j), " >");
            else if (the_channels == 1)
                frame.line(cell(0, i, j));
            else
                frame.line(0.0f);
        }
    }
}

void qvDiffReflectanceMap::make_map() {
    // Cleared first, because `set` can run again on the same map and would otherwise add to the
    // old sum.
    the_ambient = {};
    for (qvTableIterator it(*converted_lights()); ++it;) {
        const auto* light = static_cast<const qvLight*>(it());
        if (light && light->type() == qvAMBIENT_LIGHT) {
            the_ambient[0] += light->colour().red();
            the_ambient[1] += light->colour().green();
            the_ambient[2] += light->colour().blue();
        }
    }
    // Lambert's law, with the light travelling along its direction.
    tabulate([](const giVector3& direction, const giVector3& normal,
                int) { return std::max(-dot(direction, normal), 0.0); },
             0);
}

void qvDiffReflectanceMap::print(std::ostream& out, int depth) const {
    qvPrintFrame frame(out, "qvDiffReflectanceMap");
    frame.line("Total ambient light is <", the_ambient[0], ",", the_ambient[1], ",", the_ambient[2],
               ">");
    qvReflectanceMap::print(out, depth);
}

void qvSpecReflectanceMap::set(qvLightSet* lights, const qvReflectionAttributes& attributes) {
    set_converted_lights(lights);
    // Has to be stored before `make_map`, which uses it as the exponent.
    the_concentration = attributes.specular_concentration();
    make_map();
}

// Only the concentration is compared, because the highlight colour is not in the map but
// multiplied in per pixel. Materials that differ just in that colour can share one map.
int qvSpecReflectanceMap::useable(const qvLightSet& lights,
                                  const qvReflectionAttributes& attributes) const {
    return std::abs(the_concentration - attributes.specular_concentration()) < tolerance &&
           qvReflectanceMap::useable(lights);
}

void qvSpecReflectanceMap::make_map() {
    // Blinn's highlight: the half vector between the way to the light and the way to the viewer.
    tabulate(
        [](const giVector3& direction, const giVector3& normal, int exponent) {
            // The way back to the light plus (0, 0, 1), the way to the viewer. A light along (0,
            // 0, -1) gives (0, 0, 2), so a normal facing the viewer gets s = 1.
            const giVector3 half(-direction.x, -direction.y, 1 - direction.z);
            // Light travelling straight at the viewer cancels the sum and leaves no half vector,
            // hence no highlight.
            if (half.length() <= tolerance)
                return 0.0;
            const double s = dot(normal, half.unit());
            return s > tolerance ? utMath::pow(s, exponent) : 0.0;
        },
        ut_saturate(the_concentration));
}

void qvSpecReflectanceMap::print(std::ostream& out, int depth) const {
    qvPrintFrame frame(out, "qvSpecReflectanceMap");
    frame.line("  specular concentration is ", the_concentration);
    qvReflectanceMap::print(out, depth);
}
