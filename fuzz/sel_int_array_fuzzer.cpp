/*
 * Reads an array from the input and, only if that succeeds, walks it and streams it again.
 */
#include <qvs/tblock/sel_int_array.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsSelIntArray array;
    if (read_from(data, size, array)) {
        for (auto it = array.it(); ++it;)
            it();
        expect_to_stream_again(array);
    }
    return 0;
}
