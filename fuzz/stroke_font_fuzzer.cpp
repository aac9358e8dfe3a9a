#include <qvs/base/error.h>

#include "lay_out.h"

#include <cstdint>
#include <sstream>
#include <string>

// The input is stroke-font text, read as a text font and as a marker font. Whatever a font keeps
// must lay out and measure: every glyph's outline, a string of all its codes along each path, and
// the hatch lines that text would ask for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        qv_set_error_function([](int) {});
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream text_in(text), marker_in(text);
    const qvTextFont font(text_in, qvFONT_OLD_VELL_FORMAT);
    const qvMarkerFont markers(marker_in);
    const qvFontBase* const fonts[] = {&font, &markers};
    for (const qvFontBase* each : fonts) {
        if (each->status() != qvFONT_OK)
            continue;
        for (int i = 0; i < each->glyphs().nelements(); ++i) {
            if (qvCharacter* const glyph = each->glyphs().entry(i)->outline())
                glyph->hatches(16, each->max_char_width());
        }
        lay_out_glyphs(*each);
    }
    return 0;
}
