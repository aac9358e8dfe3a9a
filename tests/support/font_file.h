#pragma once

// TrueType faces read straight from their files with FreeType, apart from the code under test,
// for tests that compare what the library measures with what the font itself says.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <string>

/// A face as the font file itself gives it.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path << " is not installed";
        if (!face)
            return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        ascent = os2->usWinAscent;
        cell = os2->usWinAscent + os2->usWinDescent;
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    bool loaded() const { return face != nullptr; }

    /// The glyph's metrics in font units.
    FT_Glyph_Metrics metrics(char32_t code) const {
        EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE), 0);
        return face->glyph->metrics;
    }
    /// The exact box of the glyph's outline in font units, curves and not control points.
    FT_BBox box(char32_t code) const {
        EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE), 0);
        FT_BBox box{};
        FT_Outline_Get_BBox(&face->glyph->outline, &box);
        return box;
    }
    int kerning(char32_t left, char32_t right) const {
        FT_Vector kern{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &kern);
        return static_cast<int>(kern.x);
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    double ascent = 0;
    double cell = 0;
};

/// The faces of Debian's fonts-dejavu-core and fonts-liberation2, with their files.
inline constexpr struct {
    const char* face;
    const char* file;
} installed_faces[] = {
    {"DejaVu Sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"Liberation Serif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
};
