/*
 * Checks the text, annotation and marker elements without drawing them: their bounding boxes, how
 * they store and count characters, whether copies stand apart from their originals, and the exact
 * text that they print. Annotation takes one of two forms, a plain string or, when the input holds
 * tags, a compound string, and several tests set the two side by side. The elements live on the
 * stack or in a unique_ptr, and no handle refers to them.
 */
#include <qvs/element/text_primitives.h>
#include <qvs/font/compound_string.h>
#include <qvs/platform/geometry/xform.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TextPrimitives = OpenLibrary;

// The opening that every printed element here shares. The count is 0 because no handle holds these
// elements.
const std::string base = "qvBase {\n  reference count is 0\n}\n";
const std::string terse_base = "qvBase {\n0\n}\n";

TEST_F(TextPrimitives, BoundOnlyTheirAnchors) {
    EXPECT_EQ(qvText2D({1, 2}, "abc").bounding_box(), giBox3(1, 2, 0, 1, 2, 0));
    // Given a box, the text bounds that box in place of its anchor; z stays 0 for 2-D text.
    EXPECT_EQ(qvText2D({1, 2}, giBox2(0, -1, 5, 3), "abc").bounding_box(),
              giBox3(0, -1, 0, 5, 3, 0));
    // The length of the string adds nothing to the box, which stays a single point. The same goes
    // for the offset of the annotation below.
    EXPECT_EQ(qvText({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, "long text").bounding_box(),
              giBox3(1, 2, 3, 1, 2, 3));
    EXPECT_EQ(qvAnnotationText({4, 5, 6}, {1, 1, 1}, "x").bounding_box(), giBox3(4, 5, 6, 4, 5, 6));

    const giXform3 shift(giXformTranslate, 1, 0, 0);
    // The transform moves the box, not the element: x goes from 4 to 5.
    EXPECT_EQ(qvAnnotationText({4, 5, 6}, "x").bounding_box_with_xform(shift),
              giBox3(5, 5, 6, 5, 5, 6));
}

TEST_F(TextPrimitives, TakeTheFirstCharactersWhenCounted) {
    // The count comes before the string, and only that many characters are kept, so text() ends
    // after "ab".
    EXPECT_STREQ(qvText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, "abcdef").text(), "ab");
    EXPECT_EQ(qvText({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, "abcdef").length(), 2);
    EXPECT_EQ(qvText2D({1, 2}, "abc").length(), 3);
    EXPECT_STREQ(qvText2D({0, 0}, 3, "abcdef").text(), "abc");
    EXPECT_STREQ(qvAnnotationText({0, 0, 0}, 4, "abcdef").text(), "abcd");

    // A count past the end stops at the terminator rather than reading beyond it.
    EXPECT_EQ(qvText2D({0, 0}, 50, "ab").length(), 2);
    // A negative count is taken as no characters at all.
    EXPECT_EQ(qvText2D({0, 0}, -1, "ab").length(), 0);
}

TEST_F(TextPrimitives, ReplaceTheTextOfA3DText) {
    qvText text({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, "old");
    // The new string is longer than the old, so both the storage and the length, 3 before and 9
    // after, must follow it.
    text.set_text("brand new");
    EXPECT_STREQ(text.text(), "brand new");
    EXPECT_EQ(text.length(), 9);
}

TEST_F(TextPrimitives, KeepMarkedUpAnnotationAsACompoundString) {
    const qvAnnotationText tagged({0, 0, 0}, "<tag=bold>A<tag=ital>B");
    ASSERT_NE(tagged.compound_string(), nullptr);
    // Each tag opens a new string, and text() joins the strings with the markup removed, so
    // length() counts 2 characters.
    EXPECT_EQ(tagged.compound_string()->num_strings(), 2);
    EXPECT_STREQ(tagged.text(), "AB");
    EXPECT_EQ(tagged.length(), 2);
    // Built without an offset, so the flag is 1; the plain annotation of the next test gets one
    // and answers 0.
    EXPECT_EQ(tagged.no_offset(), 1);

    const std::unique_ptr<qvAnnotationText> copy(static_cast<qvAnnotationText*>(tagged.copy()));
    ASSERT_NE(copy->compound_string(), tagged.compound_string());
    // Tags are indexed from 0, so this is the second, and it must be read from the copy's own
    // compound string.
    EXPECT_EQ(copy->compound_string()->tag(1), "ital");
    EXPECT_STREQ(copy->text(), "AB");
}

TEST_F(TextPrimitives, KeepPlainAnnotationAsItIsAndCopyItApart) {
    qvAnnotationText plain({1, 2, 3}, {0, 0.5, 0}, "plain");
    EXPECT_EQ(plain.compound_string(), nullptr);
    EXPECT_EQ(plain.no_offset(), 0);
    const std::unique_ptr<qvAnnotationText> copy(static_cast<qvAnnotationText*>(plain.copy()));
    // Moving the original after the copy is made shows that the copy keeps its own point.
    plain.reference_point({9, 9, 9});
    EXPECT_STREQ(copy->text(), "plain");
    // Compares addresses: the characters are duplicated, not shared.
    EXPECT_NE(copy->text(), plain.text());
    EXPECT_EQ(copy->reference_point(), giPoint3(1, 2, 3));
    EXPECT_EQ(copy->offset(), giPoint3(0, 0.5, 0));
    EXPECT_EQ(copy->no_offset(), 0);

    // A null string stays null and has length 0, even when a count of 3 comes with it.
    for (const qvAnnotationText& none :
         {qvAnnotationText({0, 0, 0}, nullptr), qvAnnotationText({0, 0, 0}, 3, nullptr)}) {
        EXPECT_EQ(none.text(), nullptr);
        EXPECT_EQ(none.length(), 0);
    }
}

TEST_F(TextPrimitives, ReadMarkersWithTheIndexClamped) {
    qvMarkers markers(giPoint3(1, 1, 1));
    // Setting index 3 of a set with one point extends it to four. Points 1 and 2 are never given a
    // value, and the box below spans only the other two.
    markers.set_point(3, {4, 0, -2});
    EXPECT_EQ(markers.num_points(), 4);
    // An index below 0 reads the first point and one past the end reads the last, index 3 here.
    EXPECT_EQ(markers.read(-5), giPoint3(1, 1, 1));
    EXPECT_EQ(markers.read(100), giPoint3(4, 0, -2));
    EXPECT_EQ(markers.bounding_box(), giBox3(1, 0, -2, 4, 1, 1));
    // With no point to clamp to, the answer is an invalid point.
    EXPECT_TRUE(qvMarkers(4, 4).read(0).invalid());

    const std::unique_ptr<qvMarkers> copy(static_cast<qvMarkers*>(markers.copy()));
    markers.set_point(0, {7, 7, 7});
    EXPECT_EQ(copy->point(0), giPoint3(1, 1, 1));
}

TEST_F(TextPrimitives, PrintTheirFields) {
    EXPECT_EQ(printed(qvText2D({1, 2}, "ab")),
              "qvText2D {\n" + base + "  length: 2\n  string: ab\n  textpt: \n(1, 2)\n}\n");
    // The terse form drops the labels but keeps the values in the same order.
    EXPECT_EQ(printed_tersely(qvText2D({1, 2}, "ab")),
              "qvText2D {\n" + terse_base + "2\nab\n(1, 2)\n}\n");

    EXPECT_EQ(printed(qvText({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, "t")),
              "qvText {\n" + base +
                  "  length: 1\n  string: t\n  textpt: \n(1, 2, 3)\n  vector1: \n(1, 0, 0)\n"
                  "  vector2: \n(0, 1, 0)\n}\n");

    // The tail is the same for plain, tagged and null annotation; only what stands before it
    // differs.
    const std::string points = "  refpt: \n(1, 2, 3)\n  offset: \n(0, 0, 0)\n}\n";
    EXPECT_EQ(printed(qvAnnotationText({1, 2, 3}, "a")),
              "qvAnnotationText {\n" + base + "  string: a\n" + points);
    // A named object, because the expected text is built from its own compound string, which
    // prints in place of the string line.
    const qvAnnotationText tagged({1, 2, 3}, "<tag=b>x");
    EXPECT_EQ(printed(tagged),
              "qvAnnotationText {\n" + base + printed(*tagged.compound_string()) + points);
    // A null string prints as 0, without a label.
    EXPECT_EQ(printed(qvAnnotationText({1, 2, 3}, nullptr)),
              "qvAnnotationText {\n" + base + "0\n" + points);
    EXPECT_EQ(printed_tersely(qvAnnotationText({1, 2, 3}, "a")),
              "qvAnnotationText {\n" + terse_base + "a\n(1, 2, 3)\n(0, 0, 0)\n}\n");

    const qvMarkers markers(giPoint3(1, 2, 3));
    // The space after the opening brace belongs to the expected text. The points are printed by
    // the polyline inside.
    EXPECT_EQ(printed(markers), "qvMarkers { \n" + base + printed(markers.polyline()) + "}\n");
}

} // namespace
