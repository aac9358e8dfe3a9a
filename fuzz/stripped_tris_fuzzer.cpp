#include <qvs/tblock/stripped_tris.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsStrippedTris record;
    // A damaged stream keeps the arrays that arrived whole, and they decode as far as they go.
    read_from(data, size, record);
    giTriArr triangles;
    pmLinkArr links;
    record.unstrip(triangles, links);
    return 0;
}
