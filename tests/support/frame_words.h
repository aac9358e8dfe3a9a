#pragma once

#include <qvs/render/renderer.h>
#include <qvs/texture/image.h>

#include <cstdint>
#include <memory>
#include <vector>

/// The renderer's last frame, read back, a word for each pixel row by row; empty when it gives no
/// image of its own kind.
inline std::vector<std::uint32_t> frame_words(qvRenderer& renderer) {
    const std::unique_ptr<qvImage> image(renderer.read_image(utString("frame")));
    std::vector<std::uint32_t> words;
    if (const auto* read = dynamic_cast<const qvVellImage*>(image.get()))
        for (int y = 0; y < read->height(); ++y)
            for (int x = 0; x < read->width(); ++x)
                words.push_back(std::uint32_t(read->get_row(y)[x]));
    return words;
}
