#pragma once

#include <qvs/platform/geometry/point_array.h>
#include <qvs/tblock/sel_int_array.h>

class gsQuantizedVectors3IT;

/// Directions as whole numbers of steps of azimuth and elevation, each cut toward zero, and kept
/// as the differences between them.
class gsQuantizedVectors3 {
public:
    /// An invalid set: it has no step, and takes no vectors.
    gsQuantizedVectors3() = default;
    gsQuantizedVectors3(const giAngle& step, int size_hint);

    int invalid() const { return the_azimuths.invalid(); }
    int size() const { return the_azimuths.size(); }

    void append(const giVector3& direction);
    /// Replaces the content.
    void quantize(const giNormArr& normals, const giAngle& step);
    /// Appends the directions as unit vectors.
    void unquantize(giNormArr& normals, giAngle& step) const;
    gsQuantizedVectors3IT iterator() const;

    /// The step in degrees, the azimuths and the elevations. A stream that is cut short or
    /// inconsistent fails and leaves the set invalid.
    std::ostream& write(std::ostream& out) const;
    std::istream& read(std::istream& in);

private:
    friend class gsQuantizedVectors3IT;

    double the_step = 0;
    gsSelIntArray the_azimuths, the_elevations;
    int the_last_azimuth = 0, the_last_elevation = 0;
};

/// Walks a set, which must outlive it: `for (auto it = set.iterator(); ++it;) use(it());`.
/// A vector may be passed over unread, or read twice.
class gsQuantizedVectors3IT {
public:
    gsQuantizedVectors3IT() = default;
    explicit gsQuantizedVectors3IT(const gsQuantizedVectors3* vectors)
        : the_step(vectors->the_step), the_azimuths(vectors->the_azimuths.it()),
          the_elevations(vectors->the_elevations.it()) {}

    int invalid() const { return the_step == 0; }
    int operator++();
    giVector3 operator()() const;

private:
    double the_step = 0;
    gsSelIntArrayIT the_azimuths, the_elevations;
    int the_azimuth = 0, the_elevation = 0;
};

inline gsQuantizedVectors3IT gsQuantizedVectors3::iterator() const {
    return gsQuantizedVectors3IT(this);
}
