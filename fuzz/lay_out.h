#pragma once

#include <qvs/font/font_base.h>
#include <qvs/font/font_base_iterator.h>

#include <string>

/// Lays out a string of the font's codes along each text path, kerned, and measures it, so that
/// the metrics and kerning pairs read are used as text would use them.
inline void lay_out_glyphs(const qvFontBase& font) {
    std::string codes;
    for (int i = 0; i < font.glyphs().nelements() && codes.size() < 64; ++i) {
        const int code = font.glyphs().entry(i)->ascii();
        if (code > 0 && code < 256)
            codes += static_cast<char>(code);
    }
    for (const qvTextPathType path : {qvPATH_RIGHT, qvPATH_LEFT, qvPATH_UP, qvPATH_DOWN}) {
        giPoint2 next;
        font.text_extent(codes.c_str(), static_cast<int>(codes.size()), 1, 0.1, 10, path,
                         qvH_ALIGN_NORMAL, qvV_ALIGN_NORMAL, &next);
        for (qvFontBaseIterator it(font, codes.c_str(), 0, 1, 0.1, 10, path, qvTEXT_KERNING_ON);
             ++it;)
            (void)it();
    }
}
