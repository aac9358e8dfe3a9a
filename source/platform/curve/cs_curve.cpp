/*
 * Prints a curve through its own print, while a utScopedFormat is held on the stream.
 */
#include <qvs/platform/curve/cs_curve.h>

#include <qvs/platform/utility/stream_format.h>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const csCurve& curve) {
    const utScopedFormat format(out);
    curve.print(out);
    return out;
}
