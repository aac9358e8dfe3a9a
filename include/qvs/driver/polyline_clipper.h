#pragma once

#include <qvs/platform/curve/wbx_polyline.h>
#include <qvs/platform/geometry/box.h>

/// Clips a 2D polyline against a box as its points arrive, handing on each run that lies inside as
/// a polyline of its own: a derived class receives the points of a run through `polyline_point`
/// and its end through `polyline_end`. Points on the box's sides count as inside.
///
///     clipper.point(p0); clipper.point(p1); ...; clipper.end();
class gsPolylineClipper {
public:
    explicit gsPolylineClipper(const giBox2& box) : the_box(box) {}
    gsPolylineClipper(const gsPolylineClipper&) = delete;
    gsPolylineClipper& operator=(const gsPolylineClipper&) = delete;
    virtual ~gsPolylineClipper() = default;

    /// The next point of the polyline.
    void point(const giPoint2& p);
    /// Ends the polyline; the next point starts another.
    void end();

    const giBox2& box() const { return the_box; }

protected:
    virtual void polyline_point(const giPoint2& p) = 0;
    virtual void polyline_end() = 0;
    /// Starts afresh, as if no point had come yet.
    void forget_previous() {
        the_previous = giPoint2();
        the_open = false;
    }

private:
    bool has_previous() const {
        return !(the_previous.x == giUNSET || the_previous.x == DBL_MAX ||
                 the_previous.y == DBL_MAX);
    }

    giBox2 the_box;
    giPoint2 the_previous;
    bool the_open = false;
};

/// Clips kernel polylines into a kernel polyline for each run inside the box.
class gsPolylineClipperWBX : public gsPolylineClipper {
public:
    using gsPolylineClipper::gsPolylineClipper;

    /// Appends to `out` one new polyline for each run of `in` inside the box.
    void clip(const wbxPolyline2& in, wbxCurvePtr2coDList& out);

protected:
    void polyline_point(const giPoint2& p) override;
    void polyline_end() override { the_piece = nullptr; }

private:
    wbxCurvePtr2coDList* the_out = nullptr;
    wbxPolyline2* the_piece = nullptr;
};
