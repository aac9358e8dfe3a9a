#include "support/open_library.h"

OpenLibrary::Opening::Opening() {
    qvS::ier = 0;
    qvSopen();
    EXPECT_EQ(qvS::ier, 0) << "opening the library reported an error";
}

OpenLibrary::~OpenLibrary() {
    qvSclose();
    for (std::size_t i = 0; i < std::size(qv_counted_classes); ++i)
        EXPECT_EQ(qv_instance_counts[i], 0) << qv_counted_classes[i] << " objects are still alive";
}
