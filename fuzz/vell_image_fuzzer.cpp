#include <qvs/texture/vell_image_file.h>

#include "scratch_folder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The reader opens files by name, so each input goes through a file of this process's own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder("vell_image_fuzzer");
    const std::string path =
        folder.write("image", std::string_view(reinterpret_cast<const char*>(data), size));
    int ok = 0;
    gsVellImageRead reader(path.c_str(), ok);
    if (!reader.read_header())
        return 0;
    // Every pixel of an image that was read must be there to read.
    volatile qvPixelWord sink = 0;
    while (const std::unique_ptr<qvVellImage> image{reader.read_image()}) {
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x)
                sink = image->get_pixel(x, y);
        }
    }
    return 0;
}
