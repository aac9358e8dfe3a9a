/*
 * Unquantizes vectors read from the input and traps unless the counts match.
 */
#include <qvs/tblock/quantized_vectors.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsQuantizedVectors3 vectors;
    read_from(data, size, vectors);
    giNormArr decoded;
    giAngle step;
    vectors.unquantize(decoded, step);
    if (decoded.size() != vectors.size())
        __builtin_trap();
    // Comes after the size check, since decoded lacks this vector.
    vectors.append({0, 0, 1});
    return 0;
}
