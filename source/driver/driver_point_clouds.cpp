// Point clouds in software: the points go to the marker path as dots one pixel high, a run of
// points of one colour at a time.

#include <qvs/driver/driver.h>

#include <qvs/element/marker_attributes.h>
#include <qvs/element/point_cloud.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/texture/point_cloud_acc.h>

#include <memory>

namespace {

/// The length of the run of points from `first` on whose colour is that of `first`.
int colour_run(const unsigned char* rgb, int first, int n) {
    const unsigned char* c = rgb + 3 * first;
    int end = first + 1;
    while (end < n && rgb[3 * end] == c[0] && rgb[3 * end + 1] == c[1] && rgb[3 * end + 2] == c[2])
        ++end;
    return end - first;
}

} // namespace

void qvDriver::point_cloud(const qvPointCloud& cloud) {
    const gsColour colour = the_m_colour;
    const qvMarkerSymbol type = the_m_type;
    const qvMarkerScale scale(the_m_scale, the_m_scale_units);
    marker_scale(qvMarkerScale(1.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    the_m_type = qvMARKER_DOT;
    the_m_colour = the_shading_context->surf_colour();

    const gsPrf<gsPointCloudAcc> accessor = cloud.acc();
    if (accessor) {
        const bool coloured = accessor->got_point_colours();
        const gsRGB default_colour(utString("green"));
        accessor->reset(default_colour);
        // One array serves every run: each polymarker is drawn before the next run fills it.
        const auto points = std::make_shared<giFloatArray3coPageArr>();
        for (int n = accessor->next_points(); n > 0; n = accessor->next_points()) {
            const float* xyz = accessor->vertices();
            const unsigned char* rgb = coloured ? accessor->colours() : nullptr;
            // The glyph and its cell are found once for all the pages of the batch.
            const std::optional<MarkerShape> shape = marker_shape();
            the_batch_marker_shape = shape ? &*shape : nullptr;
            for (int first = 0; first < n;) {
                const int run = rgb ? colour_run(rgb, first, n) : n;
                if (rgb)
                    the_m_colour = gsColour(qvRANGE_0_255, rgb + 3 * first);
                points->clear();
                points->reserve(run);
                for (int i = first; i < first + run; ++i)
                    points->append({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
                polyprim3(qvFloatPolymark3(points));
                first += run;
            }
            the_batch_marker_shape = nullptr;
        }
    }

    the_m_colour = colour;
    the_m_type = type;
    marker_scale(scale);
}
