/*
 * Checks the names printed for pixel formats, and the fallback text for 2, a value without a name.
 */
#include "support/printed.h"

#include <qvs/driver/pixel_rectangle.h>

#include <gtest/gtest.h>

namespace {

TEST(PixelRectangle, NamesItsFormats) {
    EXPECT_EQ(printed(qvPIXEL_FORMAT_GL), "qvPIXEL_FORMAT_GL");
    EXPECT_EQ(printed(qvPIXEL_FORMAT_X), "qvPIXEL_FORMAT_X");
    EXPECT_EQ(printed(qvPixelFormatType(2)), "unknown qvPixelFormatType type");
}

} // namespace
