#pragma once

#include <qvs/platform/gdi/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

/// A wide pen with flat ends and round joins, solid or dashed: the pen of every line, polyline,
/// arc and path that a device context strokes.
class gdPen {
public:
    /// The longest dash pattern a pen takes.
    static constexpr int max_dashes = 16;

    /// A solid black pen one device unit wide, the pen of a new device context.
    gdPen() = default;

    /// `width` and the dash entries are logical units; a width of 0 draws one device unit wide.
    /// The entries alternate dash and gap, starting with a dash, and repeat along each line. No
    /// entries give a solid pen. Fails (gdBAD_ARGUMENT) for a negative width, more than
    /// `max_dashes` entries, or entries that are all 0.
    static std::optional<gdPen> create(int width, gdColour colour,
                                       std::span<const std::uint32_t> dashes = {});

    int width() const { return the_width; }
    gdColour colour() const { return the_colour; }
    std::span<const std::uint32_t> dashes() const { return {the_dashes.data(), the_dash_count}; }

private:
    int the_width = 0;
    gdColour the_colour = 0;
    std::array<std::uint32_t, max_dashes> the_dashes{};
    std::size_t the_dash_count = 0;
};
