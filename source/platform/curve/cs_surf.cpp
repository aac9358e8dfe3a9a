// The principal curvatures come from the first and second fundamental forms (do Carmo,
// "Differential Geometry of Curves and Surfaces", section 3.3).

#include <qvs/platform/curve/cs_surf.h>

#include <qvs/platform/utility/stream_format.h>

#include <cmath>
#include <ostream>

giVector3 csSurfDerivatives::normal() const {
    return cross(du, dv).unit();
}

int csSurfDerivatives::curvatures(double& k1, double& k2) const {
    const double e = dot(du, du), f = dot(du, dv), g = dot(dv, dv);
    const double area = e * g - f * f;
    const giVector3 n = normal();
    if (!(area > 1e-24 * e * g) || n.length_squared() == 0)
        return 0;
    const double l = dot(duu, n), m = dot(duv, n), nn = dot(dvv, n);
    const double gaussian = (l * nn - m * m) / area;
    const double mean = (e * nn - 2 * f * m + g * l) / (2 * area);
    const double spread = std::sqrt(std::max(mean * mean - gaussian, 0.0));
    k1 = mean + spread;
    k2 = mean - spread;
    return 1;
}

std::ostream& operator<<(std::ostream& out, const csSurf& surface) {
    const utScopedFormat format(out);
    surface.print(out);
    return out;
}
