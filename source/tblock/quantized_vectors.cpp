/*
 * Stores directions as azimuth and elevation, counted in whole steps of a fixed angle and kept as
 * deltas in two parallel arrays. Decoding adds the deltas up from 0, so entries can be read only
 * in order. The last step counts are kept beside the arrays so that appending can go on where it
 * stopped, also after a read.
 */
#include <qvs/tblock/quantized_vectors.h>

#include <qvs/platform/utility/saturate.h>

#include "tblock/packed_coding.h"

namespace {

// Adding up all deltas gives the last step count: 5, -2, 4 lead to 7. An empty array gives 0.
int sum_of(const gsSelIntArray& deltas) {
    int sum = 0;
    for (auto it = deltas.it(); ++it;)
        sum = gs_add_delta(sum, it());
    return sum;
}

} // namespace

gsQuantizedVectors3::gsQuantizedVectors3(const giAngle& step, int size_hint)
    : the_step(step.degrees()), the_azimuths(32, 1, size_hint), the_elevations(32, 1, size_hint) {}

// The length of the vector is not kept; the iterator returns vectors of length 1.
void gsQuantizedVectors3::append(const giVector3& direction) {
    const auto append_angle = [this](const giAngle& angle, gsSelIntArray& deltas, int& last) {
        const int steps = ut_saturate(angle.degrees() / the_step);
        // `std::exchange` stores the new count and yields the old one. With a step of 0.5 degrees,
        // 45 and then 44 degrees are counts 90 and 88, so the second delta is -2. Deltas are taken
        // between whole counts, so rounding errors do not add up along the array.
        deltas.append(gs_delta(std::exchange(last, steps), steps));
    };
    append_angle(direction.azimuth(), the_azimuths, the_last_azimuth);
    append_angle(direction.elevation(), the_elevations, the_last_elevation);
}

// Starting from a new object puts both last counts back to 0, where decoding begins.
void gsQuantizedVectors3::quantize(const giNormArr& normals, const giAngle& step) {
    *this = gsQuantizedVectors3(step, normals.size());
    for (const giVector3& normal : normals)
        append(normal);
}

void gsQuantizedVectors3::unquantize(giNormArr& normals, giAngle& step) const {
    step = giAngle(giAngleDegrees, the_step);
    for (auto it = iterator(); ++it;)
        normals.append(it());
}

std::ostream& gsQuantizedVectors3::write(std::ostream& out) const {
    gsStreamUtils::write_double(out, the_step);
    the_azimuths.write(out);
    return the_elevations.write(out);
}

std::istream& gsQuantizedVectors3::read(std::istream& in) {
    // Vectors appended later need the full signed width that `append` expects.
    const auto holds_steps = [](const gsSelIntArray& steps) {
        return steps.invalid() || (steps.bits() == 32 && steps.is_signed());
    };
    // The iterator advances both arrays together, so they must have equal sizes and be valid or
    // invalid together.
    if (!gsStreamUtils::read_double(in, the_step) || !the_azimuths.read(in) ||
        !the_elevations.read(in) || the_azimuths.size() != the_elevations.size() ||
        the_azimuths.invalid() != the_elevations.invalid() || !holds_steps(the_azimuths) ||
        !holds_steps(the_elevations))
        return gs_reject(in, *this);
    // The last counts are not in the stream. Without them the next `append` would code its delta
    // from 0 and decode wrongly.
    the_last_azimuth = sum_of(the_azimuths);
    the_last_elevation = sum_of(the_elevations);
    return in;
}

int gsQuantizedVectors3IT::operator++() {
    if (!++the_azimuths || !++the_elevations)
        return 0;
    the_azimuth = gs_add_delta(the_azimuth, the_azimuths());
    the_elevation = gs_add_delta(the_elevation, the_elevations());
    return 1;
}

giVector3 gsQuantizedVectors3IT::operator()() const {
    return {1, giAngle(giAngleDegrees, the_azimuth * the_step),
            giAngle(giAngleDegrees, the_elevation * the_step)};
}
