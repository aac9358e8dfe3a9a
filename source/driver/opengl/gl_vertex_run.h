#pragma once

#include <vector>

/// One GL primitive whose vertices are given one at a time: sent at once while GL draws, and
/// gathered and sent as one array from memory while it selects, since Mesa keeps every buffer
/// that vertices sent one at a time fill while it selects, so that each pick would hold on to
/// all it sent. Hit records come out the same either way.
///
/// A primitive may be begun in one call and ended in a later one; only one is open at a time.
class qvOGLVertexRun {
public:
    /// `picking` says whether GL may be selecting, which only then is asked.
    static void begin(unsigned int mode, bool picking);
    static void vertex(double x, double y, double z) {
        if (!the_gathering)
            return send(x, y, z);
        the_points.insert(the_points.end(), {x, y, z});
    }
    static void end();

private:
    static void send(double x, double y, double z);

    static inline bool the_gathering = false;
    static inline unsigned int the_mode = 0;
    static inline std::vector<double> the_points;
};
