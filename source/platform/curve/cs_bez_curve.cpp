/*
 * Copies a csBezCurve3 behind a csCurve pointer and prints its points inside a named block.
 */
#include <qvs/platform/curve/cs_bez_curve.h>

#include <ostream>

std::unique_ptr<csCurve> csBezCurve3::copy() const {
    return std::make_unique<csBezCurve3>(*this);
}

void csBezCurve3::print(std::ostream& out) const {
    out << "csBezCurve3 {\n";
    print_points(out);
    out << "}\n";
}
