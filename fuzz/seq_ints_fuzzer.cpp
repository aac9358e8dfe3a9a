/*
 * Checks that stepping through the sequence agrees with its `size()`, then streams it again and
 * walks a reversed one run by run.
 */
#include <qvs/tblock/seq_ints.h>

#include "decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gsSeqInts sequence;
    // A damaged stream keeps the runs read before it.
    read_from(data, size, sequence);
    int count = 0;
    // `++it` is tested before each count, so an empty sequence counts 0.
    for (gsSeqIntsIt it(&sequence); ++it;)
        ++count;
    if (count != sequence.size())
        __builtin_trap();
    expect_to_stream_again(sequence);
    const gsSeqInts reversed(gsSEQ_INTS_REVERSE, sequence);
    for (gsSeqIntsSeqIt it(&reversed); ++it;) {
        int start = 0, length = 0;
        it.sequence(start, length);
    }
    return 0;
}
