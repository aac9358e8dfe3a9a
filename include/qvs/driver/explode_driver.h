#pragma once

#include <qvs/driver/driver.h>

#include <span>

class gsPointList3;
class qvExplodeWindow;
class qvGraphicalElement;

/// A driver that turns what is drawn into plain elements in world coordinates, appended to the
/// target structure of its window.
///
/// Each primitive is either kept, as an element of its own kind carried through the modelling
/// transform, or, when the window's flag for its type says so, exploded: drawn by the software
/// path of the driver framework, whose simpler primitives come back here and are kept in their
/// turn. What the software path rasterises instead leaves nothing. Attributes are not copied.
class qvExplodeDriver : public qvDriver {
public:
    /// On another kind of window than a `qvExplodeWindow` the driver keeps nothing.
    explicit qvExplodeDriver(qvWindow* window);
    ~qvExplodeDriver() override;

    /// Takes the window's target for the frame; a frame without one keeps nothing.
    void begin() override;
    /// A polyline still being gathered page by page is dropped.
    void end() override;

    using qvDriver::polyline3;
    void polyline3(const qvFloatPolyline3& polyline) override;
    void polyline3(const wbxPolyline3& polyline) override;
    void polyline(const csPolyline3& polyline) override;
    using qvDriver::polymark3;
    void polymark3(const qvFloatPolymark3& polymark) override;
    void draw_line(const qvLine& line) override;
    /// Kept as one line for each pair of points.
    void draw_lines(const csPolyline3& points) override;
    /// Kept as a line between the projected points.
    void line(const giPoint4& from, const giPoint4& to) override;
    void line(const giPoint3& from, const giPoint3& to) override;
    /// Gathers the pages of one polyline, from a first page to a last, into one element. Middle
    /// and last pages that follow no first page are ignored.
    void polyline3_page(qvDataPageId page, const giPoint3* points, int n) override;
    /// Kept under the identity as a copy, else as a `qvText` in world coordinates.
    void text2d(const qvText2D& text) override;
    void text3d(const qvText& text) override;
    /// The reference point is carried into world coordinates; the offset and text stay as they
    /// are.
    void annotation_text3d(const qvAnnotationText& text) override;
    void markers3d(const qvMarkers& markers) override;
    /// Kept as copies, carried into world coordinates: a kernel curve or surface is transformed,
    /// a curve on a surface keeps its surface as it is, a face gets a transformed copy of its
    /// topology of its own, and the control points of the others become world points.
    void curve(const qvCurve& curve) override;
    void curve_on_surf(const qvCurveOnSurf& curve) override;
    void surf(const qvSurf& surface) override;
    void face(const qvFace& face) override;
    void nurb_curve(const qvNurbCurve& curve) override;
    void nurb_surf(const qvNurbSurf& surface) override;
    void bez_curve(const qvBezCurve& curve) override;
    void bez_surf(const qvBezSurf& surface) override;
    void conic_curve(const qvConicCurve& curve) override;
    /// Gathered as the pages of a polyline are, into a polymarker.
    void polymark3_page(qvDataPageId page, const giPoint3* points, int n) override;
    /// Pixels are dropped.
    void write_pixels_row(int, int, const qvLong*, int) override {}

private:
    /// The paged primitive being put together, between a first page and a last; its element is
    /// null when it could not be made.
    struct Gatherer {
        bool gathering = false;
        qvGraphicalElement* element = nullptr;
        gsPointList3* points = nullptr;
        int next = 0;
    };

    /// Whether primitives of the type are exploded rather than kept.
    bool explodes(qvGraphicalElementType type) const;
    /// Whether the frame has somewhere to put what it keeps.
    bool keeps() const { return the_target != nullptr; }
    /// Appends the element to the target, which shares it; null too.
    void keep(qvGraphicalElement* element);
    /// The point in world coordinates.
    giPoint3 world(const giPoint3& point) const;
    /// A point-list element, `qvPolyline3` or `qvPolymark3`, of the points in world coordinates.
    template <class List>
    void keep_points(std::span<const giPoint3> points);
    void keep_polyline(std::span<const giPoint3> points);
    void keep_line(const giPoint3& from, const giPoint3& to);
    /// A copy of a float element of kind `Float` whose points are in world coordinates.
    template <class Float>
    void keep_float(const Float& primitive);
    /// Adds a page to the point-list element of kind `List` that the gatherer is putting together.
    template <class List>
    void gather_page(Gatherer& gatherer, qvDataPageId page, const giPoint3* points, int n);
    /// Drops what is being gathered.
    void drop_gathered();

    qvExplodeWindow* the_explode_window;
    qvStructure* the_target = nullptr;
    Gatherer the_polyline_pages;
    Gatherer the_polymark_pages;
};
