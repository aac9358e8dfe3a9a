#pragma once

// TrueType faces read straight from their files with FreeType, apart from the code under test,
// for tests that compare what the library measures with what the font itself says.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <qvs/platform/geometry/point.h>

#include <string>
#include <vector>

/// A face as the font file itself gives it.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        EXPECT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0) << path << " is not installed";
        if (!face)
            return;
        // A Type 1 face has no OS/2 table.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
            ascent = os2->usWinAscent;
            cell = os2->usWinAscent + os2->usWinDescent;
        }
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
    /// The glyph's outline in font units, a polyline for each contour, its curves cut into
    /// `steps` straight pieces each.
    std::vector<std::vector<giPoint3>> contours(char32_t code, int steps = 200) const {
        struct Walk {
            std::vector<std::vector<giPoint3>> paths;
            giPoint3 at;
            int steps;
            void to(const giPoint3& p) { paths.back().push_back(at = p); }
        } walk{{}, giORIGIN, steps};
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            auto& w = *static_cast<Walk*>(user);
            w.paths.emplace_back();
            w.to(giPoint3(double(to->x), double(to->y), 0));
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            static_cast<Walk*>(user)->to(giPoint3(double(to->x), double(to->y), 0));
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
            auto& w = *static_cast<Walk*>(user);
            const giPoint3 a = w.at, b(double(c->x), double(c->y), 0),
                           e(double(to->x), double(to->y), 0);
            for (int k = 1; k <= w.steps; ++k) {
                const double t = double(k) / w.steps, s = 1 - t;
                w.to(giPoint3((a.vector() * (s * s)) + b.vector() * (2 * s * t) +
                              e.vector() * (t * t)));
            }
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                            void* user) {
            auto& w = *static_cast<Walk*>(user);
            const giPoint3 a = w.at, b(double(c1->x), double(c1->y), 0),
                           c(double(c2->x), double(c2->y), 0), e(double(to->x), double(to->y), 0);
            for (int k = 1; k <= w.steps; ++k) {
                const double t = double(k) / w.steps, s = 1 - t;
                w.to(giPoint3(a.vector() * (s * s * s) + b.vector() * (3 * s * s * t) +
                              c.vector() * (3 * s * t * t) + e.vector() * (t * t * t)));
            }
            return 0;
        };
        // A font with an encoding of its own is looked up by the glyph's name, a letter's own.
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 && code < 128) {
            const char name[] = {static_cast<char>(code), 0};
            index = FT_Get_Name_Index(face, name);
        }
        EXPECT_EQ(FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE), 0) << "glyph " << index;
        EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, &walk), 0);
        // Each contour closes back to where it began.
        for (auto& path : walk.paths)
            if (!path.empty())
                path.push_back(path.front());
        return walk.paths;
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
