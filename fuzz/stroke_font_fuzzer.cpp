#include <qvs/base/error.h>
#include <qvs/font/font_base.h>
#include <qvs/font/font_base_iterator.h>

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
        std::string codes;
        for (int i = 0; i < each->glyphs().nelements() && codes.size() < 64; ++i) {
            const qvFontBaseChar& entry = *each->glyphs().entry(i);
            if (qvCharacter* const glyph = entry.outline())
                glyph->hatches(16, each->max_char_width());
            if (entry.ascii() > 0 && entry.ascii() < 256)
                codes += static_cast<char>(entry.ascii());
        }
        for (const qvTextPathType path : {qvPATH_RIGHT, qvPATH_LEFT, qvPATH_UP, qvPATH_DOWN}) {
            giPoint2 next;
            each->text_extent(codes.c_str(), static_cast<int>(codes.size()), 1, 0.1, 10, path,
                              qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, &next);
            for (qvFontBaseIterator it(*each, codes.c_str(), 0, 1, 0.1, 10, path,
                                       qvTEXT_KERNING_ON);
                 ++it;)
                (void)it();
        }
    }
    return 0;
}
