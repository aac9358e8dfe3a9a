#pragma once

#include <qvs/element/graphical_element.h>
#include <qvs/platform/curve/cs_polyline.h>

#include <memory>
#include <optional>
#include <string>

class gsCompoundString;

// Where a count of characters is given, fewer are taken from a string that ends sooner, and none
// for a negative count. A null string is taken as an empty one, except by `qvAnnotationText`.

/// A string at a point in the plane, with the box that it takes.
class qvText2D : public qvPrimitiveOf<qvText2D, qvTEXT2D, qvTEXT_PRIMITIVE> {
public:
    qvText2D(const giPoint2& point, const giBox2& box, const char* string);
    /// The first `count` characters, in a box that is the point alone.
    qvText2D(const giPoint2& point, int count, const char* string);
    /// In a box that is the point alone.
    qvText2D(const giPoint2& point, const char* string);

    const giPoint2& text_point() const { return the_point; }
    const giBox2& extent() const { return the_box; }
    const char* text() const { return the_string.c_str(); }
    int length() const { return static_cast<int>(the_string.size()); }

    /// The extent at z = 0.
    giBox3 bounding_box() const override;
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    giPoint2 the_point;
    giBox2 the_box;
    std::string the_string;
};

/// A string placed in space: it starts at the point, and runs along the first vector with the
/// second as its up direction.
class qvText : public qvPrimitiveOf<qvText, qvTEXT, qvTEXT_PRIMITIVE> {
public:
    /// The first `count` characters.
    qvText(const giPoint3& point, const giVector3& vector_one, const giVector3& vector_two,
           int count, const char* string);
    qvText(const giPoint3& point, const giVector3& vector_one, const giVector3& vector_two,
           const char* string);

    const giPoint3& text_point() const { return the_point; }
    const giVector3& vector_one() const { return the_vector_one; }
    const giVector3& vector_two() const { return the_vector_two; }
    const char* text() const { return the_string.c_str(); }
    int length() const { return static_cast<int>(the_string.size()); }
    void set_text(const char* string);

    /// The point alone: the laid-out text depends on the fonts and attributes of a renderer.
    giBox3 bounding_box() const override { return {the_point, the_point}; }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    giPoint3 the_point;
    giVector3 the_vector_one;
    giVector3 the_vector_two;
    std::string the_string;
};

/// A string that faces the viewer at a reference point, perhaps moved by an offset. Text with
/// font markup ("<tag=name>") is kept as a compound string, any other as it is.
class qvAnnotationText
    : public qvPrimitiveOf<qvAnnotationText, qvANNOTATION_TEXT, qvTEXT_PRIMITIVE> {
public:
    qvAnnotationText(const giPoint3& reference_point, const giPoint3& offset, const char* string);
    /// The first `count` characters.
    qvAnnotationText(const giPoint3& reference_point, const giPoint3& offset, int count,
                     const char* string);
    /// Without an offset.
    qvAnnotationText(const giPoint3& reference_point, const char* string);
    qvAnnotationText(const giPoint3& reference_point, int count, const char* string);
    qvAnnotationText(const qvAnnotationText& other);
    ~qvAnnotationText() override;

    const giPoint3& reference_point() const { return the_reference_point; }
    void reference_point(const giPoint3& point) { the_reference_point = point; }
    const giPoint3& offset() const { return the_offset; }
    /// 1 when the text was made without an offset.
    int no_offset() const { return the_no_offset; }
    /// Null unless the text had markup.
    const gsCompoundString* compound_string() const { return the_compound_string.get(); }
    /// The text without markup; null for a null string.
    const char* text() const;
    int length() const;

    /// The reference point alone.
    giBox3 bounding_box() const override { return {the_reference_point, the_reference_point}; }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

protected:
    /// No text, and no offset.
    void initialise();
    /// Keeps the string as a compound string when it has markup, else as it is.
    void add_string(const char* string);

private:
    giPoint3 the_reference_point;
    giPoint3 the_offset{0, 0, 0};
    int the_no_offset = 1;
    std::optional<std::string> the_text;
    std::unique_ptr<gsCompoundString> the_compound_string;
};

/// Markers at points in space.
class qvMarkers : public qvPrimitiveOf<qvMarkers, qvMARKERS, qvMARKER_PRIMITIVE> {
public:
    /// No markers yet, made by `csPolyline3(capacity, step)`.
    qvMarkers(int capacity, int step) : the_points(capacity, step) {}
    explicit qvMarkers(const giPoint3& point) : the_points({point}) {}

    const csPolyline3& polyline() const { return the_points; }
    int num_points() const { return the_points.num_points(); }
    /// Unchecked.
    const giPoint3& point(int index) const { return the_points.point(index); }
    /// The point with the index clamped to the list; an unset point when the list is empty.
    giPoint3 read(int index) const;
    /// Grows the list to `index` + 1 points when it is shorter, then stores the point.
    void set_point(int index, const giPoint3& point) { the_points.set_point(index, point); }

    giBox3 bounding_box() const override { return the_points.box(); }
    void draw(qvRenderer* renderer) const override;
    void print(std::ostream& out) const override;

private:
    csPolyline3 the_points;
};
