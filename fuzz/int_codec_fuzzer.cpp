#include <qvs/base/stream_utils.h>

#include <cstdint>
#include <sstream>
#include <string>

// The input is a run of compact integers. Each one read must write as no more bytes than it took,
// and read back as the same value; the fixed-width form must keep it too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (;;) {
        const auto start = in.tellg();
        int value = 0;
        if (!gsStreamUtils::read_int(in, value))
            break;
        const auto taken = in.tellg() - start;
        std::stringstream compact;
        gsStreamUtils::write_int(compact, value);
        int again = ~value;
        if (compact.str().size() > static_cast<std::size_t>(taken) ||
            !gsStreamUtils::read_int(compact, again) || again != value)
            __builtin_trap();
        std::stringstream fixed;
        gsStreamUtils::write_int32_fixed_width(fixed, value);
        again = ~value;
        if (fixed.str().size() != 4 || !gsStreamUtils::read_int32_fixed_width(fixed, again) ||
            again != value)
            __builtin_trap();
    }
    return 0;
}
