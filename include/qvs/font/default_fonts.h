#pragma once

/// The fonts built into the library, as text: the stroke fonts in the stroke-font format, and
/// the bitmap markers.
class gsDefaultFonts {
public:
    gsDefaultFonts() = delete;

    /// The text font: characters 32 to 127 on a grid of 100, with the base line at 9, the cap
    /// line at 98 and descenders down to -19. A new text that the caller deletes with `delete[]`.
    static char* software_text();
    /// The twelve marker symbols, codes 0 to 11 in the order of `qvMarkerSymbol`, each in a box
    /// from 1 to 99 with its centre at 50. A new text that the caller deletes with `delete[]`.
    static char* software_markers();
    /// The bitmap marker font: four sizes of the twelve marker symbols, 7, 9, 13 and 19 pixels
    /// square, each glyph's rows from the top, ceil(width / 8) bytes a row with the leftmost
    /// pixel in the least significant bit, as two-digit hexadecimal numbers. A new text that the
    /// caller deletes with `delete[]`.
    static char* hardware_markers();
};
