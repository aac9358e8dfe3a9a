/*
 * Walks, streams again and extends a sequence that was read successfully.
 */
#include <qvs/tblock/rl_seq.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsRLSeq sequence;
    if (read_from(data, size, sequence)) {
        // Stays 0 for an empty sequence, which then gets 0 appended.
        unsigned last = 0;
        for (auto it = sequence.it(); ++it;)
            last = it();
        expect_to_stream_again(sequence);
        sequence.append(last);
    }
    return 0;
}
