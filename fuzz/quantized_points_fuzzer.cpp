/*
 * Unquantizes the input read first as 3D points, then as 2D points.
 */
#include <qvs/tblock/quantized_points.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsQuantizedPoints3 points;
    read_from(data, size, points);
    giBoxArrPoint3 decoded;
    int bits = 0;
    // Runs whatever read_from returned, even after a failed read.
    points.unquantize(decoded, bits);

    gsQuantizedPoints2 flat;
    read_from(data, size, flat);
    giBoxArrPoint2 flat_decoded;
    flat.unquantize(flat_decoded, bits);
    return 0;
}
