#pragma once

#include <qvs/base/maybe_owned.h>
#include <qvs/element/graphical_element.h>
#include <qvs/element/point_list.h>
#include <qvs/platform/curve/cs_polyline.h>

/// A polyline of the curve library, owned or the caller's.
class qvPolyline : public qvPrimitiveOf<qvPolyline, qvPOLYLINE, qvPOLYLINE_PRIMITIVE> {
public:
    /// An empty polyline of its own, made by `csPolyline3(capacity, step)`.
    qvPolyline(int capacity, int step);
    /// Owns the polyline when `purge` is non-zero.
    qvPolyline(csPolyline3* polyline, int purge) : the_polyline(polyline, purge) {}
    /// Owns a copy of the polyline.
    qvPolyline(utCopy, const csPolyline3& polyline);
    /// Owns a copy of the other's polyline.
    qvPolyline(const qvPolyline& other) : qvPolyline(utCOPY, *other.polyline()) {}

    const csPolyline3* polyline() const { return the_polyline.get(); }
    csPolyline3* polyline() { return the_polyline.get(); }
    int purge() const { return the_polyline.owned(); }
    int num_points() const { return the_polyline->num_points(); }

    giBox3 bounding_box() const override { return the_polyline->box(); }
    giBox3 bounding_box_with_xform(const giXform3& xform) const override {
        return the_polyline->box(xform);
    }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    qvMaybeOwned<csPolyline3> the_polyline;
};

/// The outline of a rectangle in the plane z = 0.
class qvBox2 : public qvPrimitiveOf<qvBox2, qvBOX2, qvPOLYLINE_PRIMITIVE>, public giBox2 {
public:
    explicit qvBox2(const giBox2& box) : giBox2(box) {}

    /// The rectangle, given a thickness of 1e-5 about z = 0.
    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// The edges of a box in space.
class qvBox3 : public qvPrimitiveOf<qvBox3, qvBOX3, qvPOLYLINE_PRIMITIVE>, public giBox3 {
public:
    explicit qvBox3(const giBox3& box) : giBox3(box) {}

    giBox3 bounding_box() const override { return *this; }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// What a polyline and a polymarker over a `gsPointList3` share.
template <class Self, qvGraphicalElementType Type, qvGraphicalPrimitiveType Group>
class qvPointListPrimitive : public qvPrimitiveOf<Self, Type, Group>, public gsPointList3 {
public:
    /// See the constructors of `gsPointList3`.
    explicit qvPointListPrimitive(int page_power) : gsPointList3(page_power) {}
    qvPointListPrimitive(giPoint3coPageArr* points, int owner) : gsPointList3(points, owner) {}
    qvPointListPrimitive(gsFixedSize tag, int count) : gsPointList3(tag, count) {}
    qvPointListPrimitive(utCopy, const Self& other) : gsPointList3(utCOPY, other) {}

    giBox3 bounding_box() const override { return gsPointList3::bounding_box(); }
    giBox3 bounding_box_with_xform(const giXform3& xform) const override {
        return gsPointList3::bounding_box_with_xform(xform);
    }
    void print(std::ostream& out) const override {
        const qvPrintFrame frame(out, this->class_name().view(), *this, " { ");
        gsPointList3::print(out);
    }
};

/// A polyline through the points of a paged list.
class qvPolyline3 : public qvPointListPrimitive<qvPolyline3, qvPOLYLINE3, qvPOLYLINE_PRIMITIVE> {
public:
    using qvPointListPrimitive::qvPointListPrimitive;
    void draw(qvRenderer* renderer) const override;
};

/// A marker at each point of a paged list.
class qvPolymark3 : public qvPointListPrimitive<qvPolymark3, qvPOLYMARK3, qvMARKER_PRIMITIVE> {
public:
    using qvPointListPrimitive::qvPointListPrimitive;
    void draw(qvRenderer* renderer) const override;
};

/// Points in single precision taken from a shared array, from a start index to its end. Copies
/// share the array.
class qvFloatPolyPrim3 : public qvGraphicalPrimitive {
public:
    /// A negative start index is taken as 0.
    explicit qvFloatPolyPrim3(giFloatArray3coPageArrcoPrf points, int start_index = 0);
    qvFloatPolyPrim3(utCopy, const qvFloatPolyPrim3& other) : qvFloatPolyPrim3(other) {}

    const giFloatArray3coPageArrcoPrf& points() const { return the_points; }
    int start_index() const { return the_start_index; }
    /// The points from the start index on; 0 when the array ends before it.
    int num_points() const;
    /// Point `index` of this element, counted from the start index.
    giPoint3 point(int index) const;

    giBox3 bounding_box() const override;
    giBox3 bounding_box_with_xform(const giXform3& xform) const override;

protected:
    qvFloatPolyPrim3(const qvFloatPolyPrim3&) = default;

    /// Prints the part that the two kinds share.
    void print_points(std::ostream& out) const;

private:
    giFloatArray3coPageArrcoPrf the_points;
    int the_start_index;
};

/// A polyline through shared single-precision points.
class qvFloatPolyline3 : public qvPrimitiveOf<qvFloatPolyline3, qvFLOAT_POLYLINE3,
                                              qvPOLYLINE_PRIMITIVE, qvFloatPolyPrim3> {
public:
    using qvPrimitiveOf::qvPrimitiveOf;

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};

/// A marker at each of the shared single-precision points.
class qvFloatPolymark3 : public qvPrimitiveOf<qvFloatPolymark3, qvFLOAT_POLYMARK3,
                                              qvMARKER_PRIMITIVE, qvFloatPolyPrim3> {
public:
    using qvPrimitiveOf::qvPrimitiveOf;

    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;
};
