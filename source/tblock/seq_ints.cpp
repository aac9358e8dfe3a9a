/*
 * Stores integers as runs of consecutive ascending values, each a start and a length of at most
 * 255. Arrays and streams share one layout, the number of runs followed by start and length pairs,
 * and differ only in the function that moves a single integer. One iterator delivers the values
 * singly, the other delivers whole sequences.
 */
#include <qvs/tblock/seq_ints.h>

#include <qvs/base/stream_utils.h>

#include <climits>
#include <istream>

namespace {

constexpr int longest_run = UCHAR_MAX;

// The sum is formed in 64 bits, since a run may end at INT_MAX.
bool follows(int start, int length, int value) {
    return std::int64_t{start} + length == value;
}

} // namespace

// 4, 5, 6, 9 become the runs (4, 3) and (9, 1). A repeated value starts a new run, and so does the
// 256th of a long sequence, because the length is kept in one byte.
void gsSeqInts::append(int value) {
    Run* last = empty() ? nullptr : &the_runs.back();
    if (last && last->length < longest_run && follows(last->start, last->length, value))
        ++last->length;
    else
        the_runs.append({value, 1});
    ++the_size;
}

void gsSeqInts::put_runs(auto put) const {
    put(the_runs.size());
    for (const Run& run : the_runs) {
        put(run.start);
        put(run.length);
    }
}

bool gsSeqInts::take_runs(auto take) {
    int count = 0;
    if (!take(count) || count < 0)
        return false;
    for (int start = 0, length = 0; count > 0; --count) {
        // The length must fit its byte, the last value `start + length - 1` must not pass INT_MAX,
        // and neither may the total size.
        if (!take(start) || !take(length) || length < 1 || length > longest_run ||
            start > INT_MAX - (length - 1) || the_size > INT_MAX - length)
            return false;
        the_runs.append({start, static_cast<unsigned char>(length)});
        the_size += length;
    }
    return true;
}

void gsSeqInts::append_to_array(intcoPageArr& out) const {
    put_runs([&](int value) { out.append(value); });
}

void gsSeqInts::read_from_array(const intcoPageArr& in, int position) {
    take_runs([&](int& value) {
        if (position < 0 || position >= in.size())
            return false;
        value = in[position++];
        return true;
    });
}

std::ostream& gsSeqInts::write(std::ostream& out) const {
    put_runs([&](int value) { gsStreamUtils::write_int(out, value); });
    return out;
}

std::istream& gsSeqInts::read(std::istream& in) {
    // The failbit is set here because a run can break the limits although its numbers were read
    // without error.
    if (!take_runs([&](int& value) { return !gsStreamUtils::read_int(in, value).fail(); }))
        in.setstate(std::ios::failbit);
    return in;
}

int gsSeqIntsIt::operator++() {
    const auto& runs = the_sequence->the_runs;
    if (the_run >= 0 && ++the_offset < runs[the_run].length)
        return 1;
    the_offset = 0;
    // At the end the run goes back to -1, so a further call begins again with the first run.
    if (++the_run >= runs.size())
        the_run = -1;
    return the_run >= 0;
}

int gsSeqIntsSeqIt::operator++() {
    const auto& runs = the_sequence->the_runs;
    if (the_next_run >= runs.size()) {
        the_next_run = 0;
        return 0;
    }
    the_start = runs[the_next_run].start;
    the_length = 0;
    // The length is 0 at first, so at least one run is always taken. Stored runs of 255 and 45
    // that continue each other are delivered as one sequence of 300.
    while (the_next_run < runs.size() && follows(the_start, the_length, runs[the_next_run].start))
        the_length += runs[the_next_run++].length;
    return 1;
}
