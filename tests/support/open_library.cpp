#include "support/open_library.h"

#include <cstdlib>

OpenLibrary::Opening::Opening() {
    // Mesa's shader cache writes from a thread of its own when a program is new to it, which like
    // the drawing threads now and then crashes the leak check at exit; without the cache every run
    // of a test is alike. It is read when the first GL context is made.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    qvS::ier = 0;
    qvSopen();
    EXPECT_EQ(qvS::ier, 0) << "opening the library reported an error";
}

OpenLibrary::~OpenLibrary() {
    qvSclose();
    for (std::size_t i = 0; i < std::size(qv_counted_classes); ++i)
        EXPECT_EQ(qv_instance_counts[i], 0) << qv_counted_classes[i] << " objects are still alive";
}
