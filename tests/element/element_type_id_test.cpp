/*
 * Checks that type codes -1 to 112 sit in the static table at index code plus one.
 */
#include <qvs/element/line_attributes.h>

#include <gtest/gtest.h>

namespace {

TEST(ElementRecords, RegisterInCodeOrderBeforeTheLibraryIsOpened) {
    ASSERT_GE(qvGraphicalElementTypeID::s_ntypes, 114);
    // Code -1 is at index 0 and 112 at index 113.
    for (int code = -1; code <= 112; ++code)
        EXPECT_EQ(qvGraphicalElementTypeID::s_types[code + 1]->type(), code);
    EXPECT_EQ(qvGraphicalElementTypeID::s_types[0], &qvGraphicalElement::qv_static_type());
    EXPECT_EQ(qvGraphicalElementTypeID::s_types[2], &qvLineStyle(qvDOTTED_LINE).qv_dynamic_type());
}

} // namespace
