/*
 * Cuts a chain of points against a box and passes each stretch inside it to polyline_point() and
 * polyline_end(). Points go in one at a time through point(), and end() must follow the last,
 * because a run still open lacks its final point until then. The WBX variant collects each run as
 * a separate polyline in a list.
 */
#include <qvs/driver/polyline_clipper.h>

void gsPolylineClipper::point(const giPoint2& p) {
    // Each segment hands on its start; the last point inside goes with the end of the run.
    if (has_previous()) {
        const giPoint2 v = the_previous;
        double t0 = 0, t1 = 1;
        switch (the_box.clip(v, p, t0, t1)) {
        case giClipInside:
            polyline_point(v);
            the_open = true;
            break;
        case giClipCrossing:
            // With t0 = 0.25 and t1 = 0.75 the segment enters and leaves, so its two cut points
            // form a complete run.
            if (t0 != 0) {
                polyline_point(v.interpolate(p, t0));
                the_open = true;
            } else {
                polyline_point(v);
            }
            if (t1 != 1) {
                polyline_point(v.interpolate(p, t1));
                polyline_end();
                the_open = false;
            }
            break;
        case giClipOutside:
            if (the_open) {
                polyline_end();
                the_open = false;
            }
            break;
        }
    }
    the_previous = p;
}

void gsPolylineClipper::end() {
    if (!has_previous())
        return;
    if (the_open) {
        polyline_point(the_previous);
        polyline_end();
        the_open = false;
    }
    the_previous = giPoint2();
}

// Appends to the list and keeps what it already holds.
void gsPolylineClipperWBX::clip(const wbxPolyline2& in, wbxCurvePtr2coDList& out) {
    forget_previous();
    the_piece = nullptr;
    the_out = &out;
    for (const giPoint2& p : in.points())
        point(p);
    end();
    the_out = nullptr;
}

void gsPolylineClipperWBX::polyline_point(const giPoint2& p) {
    // The polyline is created with a run's first point, so no empty ones reach the list.
    if (!the_piece) {
        the_piece = new wbxPolyline2;
        the_out->emplace_back(the_piece);
    }
    the_piece->append(p);
}
