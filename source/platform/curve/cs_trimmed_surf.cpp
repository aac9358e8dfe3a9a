/*
 * Keeps a surface together with its trim curves, and copies and prints them as one.
 */
#include <qvs/platform/curve/cs_trimmed_surf.h>

#include <qvs/platform/utility/stream_format.h>

#include <ostream>

// the_surface takes its value from the_owned, which must therefore be initialised first.
csTrimmedSurf::csTrimmedSurf(std::unique_ptr<csSurf> surface)
    : the_owned(std::move(surface)), the_surface(the_owned.get()) {}

// A deep copy: the surface and each curve are cloned, so the two objects share neither.
csTrimmedSurf::csTrimmedSurf(utCopy, const csTrimmedSurf& other)
    : csTrimmedSurf(other.the_surface->copy()) {
    for (const auto& curve : other.the_trim_curves)
        the_trim_curves.push_back(curve->copy());
}

// Null curves are dropped, so copying and printing need no check.
void csTrimmedSurf::add_trim_curve(std::unique_ptr<csCurve> curve) {
    if (curve)
        the_trim_curves.push_back(std::move(curve));
}

void csTrimmedSurf::print(std::ostream& out) const {
    out << "csTrimmedSurf {\n";
    the_surface->print(out);
    out << "  trim curves " << num_trim_curves() << '\n';
    for (const auto& curve : the_trim_curves)
        curve->print(out);
    out << "}\n";
}

std::ostream& operator<<(std::ostream& out, const csTrimmedSurf& surface) {
    const utScopedFormat format(out);
    surface.print(out);
    return out;
}
