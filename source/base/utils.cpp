/*
 * Implements small stateless helpers: a file's modification time, a stream that discards its
 * input, the split of a word into bytes, and exact comparison of int and double arrays.
 */
#include <qvs/base/utils.h>

#include <qvs/platform/utility/string.h>

#include <sys/stat.h>

#include <ostream>

namespace {

template <class T>
bool have_same_elements(const qvArray<T>& left, const qvArray<T>& right) {
    if (left.size() != right.size())
        return false;
    for (int i = 0; i < left.size(); ++i) {
        // Elements are compared exactly, without a tolerance, so a NaN makes an array of doubles
        // differ even from itself.
        if (left[i] != right[i])
            return false;
    }
    return true;
}

} // namespace

std::int64_t gsUtils::file_modified_time(const utString& path) {
    struct stat status {};
    // A failed stat gives 0, the same value as a file stamped at the epoch.
    return stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

std::ostream& gsUtils::null_stream() {
    // A stream without a buffer is always bad. It is never destroyed, so that the destructors of
    // statics can still log to it.
    static std::ostream* const the_stream = new std::ostream(nullptr);
    return *the_stream;
}

void gsUtils::unpack(unsigned word, unsigned char& a, unsigned char& b, unsigned char& c,
                     unsigned char& d) {
    // The most significant byte comes first: 0x11223344 gives a = 0x11 and d = 0x44.
    a = static_cast<unsigned char>(word >> 24);
    b = static_cast<unsigned char>(word >> 16);
    c = static_cast<unsigned char>(word >> 8);
    d = static_cast<unsigned char>(word);
}

int gsUtils::equal(const qvArray<int>& left, const qvArray<int>& right) {
    return have_same_elements(left, right);
}

int gsUtils::equal(const qvArray<double>& left, const qvArray<double>& right) {
    return have_same_elements(left, right);
}
