#pragma once

#include <qvs/driver/driver.h>

#include <span>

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
    void draw_line(const qvLine& line) override;
    /// Kept as one line for each pair of points.
    void draw_lines(const csPolyline3& points) override;
    /// Kept as a line between the projected points.
    void line(const giPoint4& from, const giPoint4& to) override;
    void line(const giPoint3& from, const giPoint3& to) override;
    /// Gathers the pages of one polyline, from a first page to a last, into one element. Middle
    /// and last pages that follow no first page are ignored.
    void polyline3_page(qvDataPageId page, const giPoint3* points, int n) override;
    /// Pixels are dropped.
    void write_pixels_row(int, int, const qvLong*, int) override {}

private:
    /// Whether primitives of the type are exploded rather than kept.
    bool explodes(qvGraphicalElementType type) const;
    /// Whether the frame has somewhere to put what it keeps.
    bool keeps() const { return the_target != nullptr; }
    /// Appends the element to the target, which shares it; null too.
    void keep(qvGraphicalElement* element);
    /// The point in world coordinates.
    giPoint3 world(const giPoint3& point) const;
    /// A polyline through the points in world coordinates.
    void keep_polyline(std::span<const giPoint3> points);
    void keep_line(const giPoint3& from, const giPoint3& to);
    /// Drops the polyline being gathered.
    void drop_gathered();

    qvExplodeWindow* the_explode_window;
    qvStructure* the_target = nullptr;
    /// Between a first page and a last; the polyline is null when it could not be made.
    bool the_gathering = false;
    qvPolyline3* the_gathered = nullptr;
    int the_gathered_next = 0;
};
