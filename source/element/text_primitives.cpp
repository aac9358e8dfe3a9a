/*
 * Keeps text in two forms, placed by a point in the plane or by a point with two vectors in space,
 * and keeps annotation text and marker points beside them. Constructors copy the caller's
 * characters through two helpers that turn a null string into an empty one. Annotation text
 * differs: it tells null from empty, and holds either a plain string or a compound string, chosen
 * by add_string, which its constructors from a string all go through. Its readers and print look
 * at the plain string first, then at the compound one.
 */
#include <qvs/element/text_primitives.h>

#include <qvs/font/compound_string.h>

#include <algorithm>
#include <cstring>

namespace {

std::string whole(const char* string) {
    return string ? string : "";
}

/// The first `count` characters, or fewer when the string ends sooner.
std::string first(const char* string, int count) {
    // The count is tested before the cast below, where a negative one would become a huge size.
    if (!string || count <= 0)
        return {};
    // strnlen stops at the count, so the characters need no terminator within it. For "label", a
    // count of 3 gives "lab" and a count of 9 gives all five.
    return {string, strnlen(string, static_cast<std::size_t>(count))};
}

} // namespace

qvText2D::qvText2D(const giPoint2& point, const giBox2& box, const char* string)
    : the_point(point), the_box(box), the_string(whole(string)) {}

// No extent is given, so the box starts and ends at the point itself.
qvText2D::qvText2D(const giPoint2& point, int count, const char* string)
    : the_point(point), the_box(point, point), the_string(first(string, count)) {}

qvText2D::qvText2D(const giPoint2& point, const char* string)
    : the_point(point), the_box(point, point), the_string(whole(string)) {}

giBox3 qvText2D::bounding_box() const {
    if (the_box.empty())
        return {};
    // The text lies in the plane z = 0, so the box has no depth.
    return {the_box.min.x, the_box.min.y, 0, the_box.max.x, the_box.max.y, 0};
}

void qvText2D::print(std::ostream& out) const {
    qvPrintFrame(out, "qvText2D", *this)
        .field("  length: ", length())
        .field("  string: ", the_string)
        .label("  textpt: ")
        .line(the_point);
}

qvText::qvText(const giPoint3& point, const giVector3& vector_one, const giVector3& vector_two,
               int count, const char* string)
    : the_point(point), the_vector_one(vector_one), the_vector_two(vector_two),
      the_string(first(string, count)) {}

qvText::qvText(const giPoint3& point, const giVector3& vector_one, const giVector3& vector_two,
               const char* string)
    : the_point(point), the_vector_one(vector_one), the_vector_two(vector_two),
      the_string(whole(string)) {}

void qvText::set_text(const char* string) {
    the_string = whole(string);
}

void qvText::print(std::ostream& out) const {
    qvPrintFrame(out, "qvText", *this)
        .field("  length: ", length())
        .field("  string: ", the_string)
        .label("  textpt: ")
        .line(the_point)
        .label("  vector1: ")
        .line(the_vector_one)
        .label("  vector2: ")
        .line(the_vector_two);
}

qvAnnotationText::qvAnnotationText(const giPoint3& reference_point, const giPoint3& offset,
                                   const char* string)
    : the_reference_point(reference_point), the_offset(offset), the_no_offset(0) {
    add_string(string);
}

qvAnnotationText::qvAnnotationText(const giPoint3& reference_point, const giPoint3& offset,
                                   int count, const char* string)
    : the_reference_point(reference_point), the_offset(offset), the_no_offset(0) {
    // Null is passed on as null, because first() would make it an empty string and text() would
    // then no longer give null. The temporary string lives until add_string returns.
    add_string(string ? first(string, count).c_str() : nullptr);
}

qvAnnotationText::qvAnnotationText(const giPoint3& reference_point, const char* string)
    : the_reference_point(reference_point) {
    add_string(string);
}

qvAnnotationText::qvAnnotationText(const giPoint3& reference_point, int count, const char* string)
    : the_reference_point(reference_point) {
    add_string(string ? first(string, count).c_str() : nullptr);
}

qvAnnotationText::qvAnnotationText(const qvAnnotationText& other)
    : qvPrimitiveOf(other), the_reference_point(other.the_reference_point),
      the_offset(other.the_offset), the_no_offset(other.the_no_offset), the_text(other.the_text) {
    // The compound string has a single owner, so the copy gets one of its own.
    if (other.the_compound_string)
        the_compound_string =
            std::make_unique<gsCompoundString>(utCOPY, *other.the_compound_string);
}

qvAnnotationText::~qvAnnotationText() = default;

// Null means that no text is set, while an empty plain string gives a pointer to "". For plain
// text the pointer leads into this object and lasts only until the text is replaced or reset.
const char* qvAnnotationText::text() const {
    if (the_text)
        return the_text->c_str();
    return the_compound_string ? the_compound_string->text().c_str() : nullptr;
}

// Looks in the same order as text(), so the two agree; without any text it is 0.
int qvAnnotationText::length() const {
    if (the_text)
        return static_cast<int>(the_text->size());
    return the_compound_string ? the_compound_string->text().length() : 0;
}

void qvAnnotationText::initialise() {
    the_text.reset();
    the_compound_string.reset();
    // The constructors that take an offset set this to 0. The reference point and the offset keep
    // their values here.
    the_no_offset = 1;
}

void qvAnnotationText::add_string(const char* string) {
    // Both forms are cleared first, so at most one is ever set, and null leaves neither. The
    // argument must not point into this object's own text, which is gone before it is read.
    the_text.reset();
    the_compound_string.reset();
    if (!string)
        return;
    // The marker counts anywhere in the string: "a<tag=" is converted, "a<tag" stays plain.
    if (std::strstr(string, "<tag="))
        the_compound_string = std::make_unique<gsCompoundString>(utCONVERT, string);
    else
        the_text = string;
}

void qvAnnotationText::print(std::ostream& out) const {
    qvPrintFrame frame(out, "qvAnnotationText", *this);
    if (the_text)
        frame.field("  string: ", *the_text);
    else if (the_compound_string)
        the_compound_string->print(out);
    else
        frame.line('0');
    frame.label("  refpt: ").line(the_reference_point).label("  offset: ").line(the_offset);
}

giPoint3 qvMarkers::read(int index) const {
    // With no points the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (num_points() == 0)
        return {};
    // An index out of range reads the nearest end: of three points, -1 gives the first and 7 the
    // last.
    return the_points.point(std::clamp(index, 0, num_points() - 1));
}

void qvMarkers::print(std::ostream& out) const {
    const qvPrintFrame frame(out, "qvMarkers", *this, " { ");
    out << the_points;
}
