#pragma once

/// The stroke fonts built into the library, as stroke-font text.
class gsDefaultFonts {
public:
    gsDefaultFonts() = delete;

    /// The text font: characters 32 to 127 on a grid of 100, with the base line at 9, the cap
    /// line at 98 and descenders down to -19. A new text that the caller deletes with `delete[]`.
    static char* software_text();
    /// The twelve marker symbols, codes 0 to 11 in the order of `qvMarkerSymbol`, each in a box
    /// from 1 to 99 with its centre at 50. A new text that the caller deletes with `delete[]`.
    static char* software_markers();
};
