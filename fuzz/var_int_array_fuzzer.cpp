/*
 * Decodes the input into an integer array and traps when walking it counts differently from its
 * size.
 */
#include <qvs/tblock/var_int_array.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsVarIntArray array;
    if (read_from(data, size, array)) {
        int count = 0;
        for (auto it = array.it(); ++it;)
            ++count;
        if (count != array.size())
            __builtin_trap();
        expect_to_stream_again(array);
        // Appending last makes the array grow from whatever state decoding left it in.
        array.append(-70000);
    }
    return 0;
}
