// Text, markers and fonts on the image driver: every glyph of the built-in stroke font, the four
// text paths, the nine anchors of alignment, annotation text joined to its points by leaders, the
// twelve marker symbols, and a Type 1 font filled with hatch lines. The Type 1 font is looked for
// among the system's fonts; without one the last line is drawn in the stroke font.
//
//     text picture.png

#include <qvs/qvs.h>

#include "picture.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The picture's world: one unit a pixel, y up, the origin at the lower left.
constexpr double picture_width = 1024, picture_height = 768;

const gsColour ink(0.92, 0.92, 0.88);
const gsColour faint(0.45, 0.47, 0.5);
const gsColour accent(1.0, 0.62, 0.2);
const gsColour marker_ink(0.4, 0.8, 1.0);

/// The first file of that name under the system's font folders, or an empty path.
fs::path find_font_file(const std::string& name) {
    std::vector<fs::path> folders = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"))
        folders.push_back(fs::path(home) / ".local/share/fonts");
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename() == name)
                return it->path();
        }
    }
    return {};
}

/// A Type 1 font with its metrics, or none when the system lacks either or the font is unusable.
qvHandle<qvTextFont> type1_font(const std::string& face) {
    const fs::path program = find_font_file(face + ".pfb");
    const fs::path metrics = find_font_file(face + ".afm");
    if (program.empty() || metrics.empty())
        return {};
    qvHandle<qvTextFont> font(
        new qvTextFont(qvFONT_ADOBE_TYPE1, program.c_str(), metrics.c_str(), 0, 0, 0));
    return font->status() == qvFONT_OK ? font : qvHandle<qvTextFont>();
}

void add_line(qvStructure& s, std::initializer_list<giPoint3> points) {
    s.add(qvPolyline(utCOPY, csPolyline3(points)));
}

/// A small caption in the faint colour, left-aligned on its base line.
void add_caption(qvStructure& s, double x, double y, const char* text) {
    s.add(qvTextColour(faint));
    s.add(qvCharHeight(11.0));
    s.add(qvTextAlignment(qvH_ALIGN_LEFT, qvV_ALIGN_BASE));
    s.add(qvText2D(giPoint2(x, y), text));
}

/// The 96 glyphs, 32 to a row.
void add_glyph_sheet(qvStructure& s) {
    add_caption(s, 24, 734, "the built-in stroke font: codes 32 to 127");
    s.add(qvTextColour(ink));
    s.add(qvCharHeight(17.0));
    s.add(qvCharSpacing(0.2));
    for (int row = 0; row < 3; ++row) {
        std::string line;
        for (int code = 32 + 32 * row; code < 64 + 32 * row; ++code)
            line += static_cast<char>(code);
        s.add(qvText2D(giPoint2(24, 700 - 36 * row), line.c_str()));
    }
    s.add(qvCharSpacing(0.0));
}

/// The twelve symbols with their codes beneath them.
void add_markers(qvStructure& s) {
    add_caption(s, 736, 734, "the twelve markers");
    s.add(qvMarkerScale(20.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    s.add(qvMarkerColour(marker_ink));
    s.add(qvTextColour(faint));
    s.add(qvCharHeight(10.0));
    s.add(qvTextAlignment(qvH_ALIGN_CENTRE, qvV_ALIGN_TOP));
    for (int code = 0; code < 12; ++code) {
        const double x = 756 + 48 * (code % 6), y = 700 - 60 * (code / 6);
        s.add(qvMarkerType(static_cast<qvMarkerSymbol>(code)));
        s.add(qvMarkers(giPoint3(x, y, 0)));
        s.add(qvText2D(giPoint2(x, y - 17), std::to_string(code).c_str()));
    }
}

/// Four words written away from one point, one along each path.
void add_paths(qvStructure& s) {
    add_caption(s, 24, 586, "the four paths");
    const double cx = 180, cy = 455, gap = 12;
    s.add(qvMarkerType(qvMARKER_CIRCLE));
    s.add(qvMarkerScale(8.0));
    s.add(qvMarkerColour(accent));
    s.add(qvMarkers(giPoint3(cx, cy, 0)));
    s.add(qvTextColour(ink));
    s.add(qvCharHeight(22.0));
    const struct {
        qvTextPathType path;
        qvHorizontalAlignmentType horizontal;
        qvVerticalAlignmentType vertical;
        double dx, dy;
        const char* text;
    } words[] = {
        {qvPATH_RIGHT, qvH_ALIGN_LEFT, qvV_ALIGN_HALF, gap, 0, "RIGHT"},
        {qvPATH_LEFT, qvH_ALIGN_RIGHT, qvV_ALIGN_HALF, -gap, 0, "LEFT"},
        {qvPATH_UP, qvH_ALIGN_CENTRE, qvV_ALIGN_BOTTOM, 0, gap, "UP"},
        {qvPATH_DOWN, qvH_ALIGN_CENTRE, qvV_ALIGN_TOP, 0, -gap, "DOWN"},
    };
    for (const auto& word : words) {
        s.add(qvTextPath(word.path));
        s.add(qvTextAlignment(word.horizontal, word.vertical));
        s.add(qvText2D(giPoint2(cx + word.dx, cy + word.dy), word.text));
    }
    s.add(qvTextPath(qvPATH_RIGHT));
}

/// One word at each of nine anchors, where guide lines cross.
void add_alignment(qvStructure& s) {
    add_caption(s, 380, 586, "nine alignments");
    const double xs[] = {410, 540, 670}, ys[] = {530, 460, 390};
    s.add(qvLineColour(faint));
    s.add(qvLineStyle(qvDOTTED_LINE));
    for (const double x : xs)
        add_line(s, {{x, 360, 0}, {x, 560, 0}});
    for (const double y : ys)
        add_line(s, {{380, y, 0}, {700, y, 0}});
    s.add(qvLineStyle(qvSOLID_LINE));

    const qvHorizontalAlignmentType horizontal[] = {qvH_ALIGN_LEFT, qvH_ALIGN_CENTRE,
                                                    qvH_ALIGN_RIGHT};
    const qvVerticalAlignmentType vertical[] = {qvV_ALIGN_TOP, qvV_ALIGN_HALF, qvV_ALIGN_BASE};
    s.add(qvTextColour(ink));
    s.add(qvCharHeight(16.0));
    s.add(qvMarkerType(qvMARKER_CIRCLE));
    s.add(qvMarkerScale(5.0));
    s.add(qvMarkerColour(accent));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            s.add(qvTextAlignment(horizontal[column], vertical[row]));
            s.add(qvText2D(giPoint2(xs[column], ys[row]), "Text"));
            s.add(qvMarkers(giPoint3(xs[column], ys[row], 0)));
        }
}

/// A plate with a chamfer and a slot, its corners marked, and notes joined to them by leaders.
void add_annotations(qvStructure& s) {
    add_caption(s, 740, 586, "annotation text");
    s.add(qvLineColour(ink));
    add_line(
        s,
        {{760, 380, 0}, {900, 380, 0}, {900, 470, 0}, {850, 520, 0}, {760, 520, 0}, {760, 380, 0}});
    add_line(s, {{790, 430, 0}, {850, 430, 0}, {850, 455, 0}, {790, 455, 0}, {790, 430, 0}});

    s.add(qvMarkerType(qvMARKER_X));
    s.add(qvMarkerScale(9.0));
    s.add(qvMarkerColour(accent));
    const giPoint3 points[] = {{760, 380, 0}, {900, 470, 0}, {850, 520, 0}, {850, 430, 0}};
    qvMarkers corners(4, 1);
    for (int i = 0; i < 4; ++i)
        corners.set_point(i, points[i]);
    s.add(corners);

    // An offset is a part of the view window: x of half its height, y of half its width.
    const double half_height = picture_height / 2, half_width = picture_width / 2;
    s.add(qvLineColour(faint));
    s.add(qvATextStyle(qvA_TEXT_CONNECTED));
    s.add(qvACharHeight(14.0, qvA_CHAR_HEIGHT_UNITS_PIXELS));
    s.add(qvTextColour(accent));
    const struct {
        double dx, dy;
        qvHorizontalAlignmentType horizontal;
        const char* text;
    } notes[] = {
        {-24, -34, qvH_ALIGN_RIGHT, "datum A"},
        {36, -30, qvH_ALIGN_LEFT, "edge"},
        {30, 40, qvH_ALIGN_LEFT, "45 deg"},
        {86, -90, qvH_ALIGN_LEFT, "slot"},
    };
    for (int i = 0; i < 4; ++i) {
        const giPoint3 offset(notes[i].dx / half_height, notes[i].dy / half_width, 0);
        s.add(qvATextAlignment(notes[i].horizontal, qvV_ALIGN_HALF));
        s.add(qvAnnotationText(points[i], offset, notes[i].text));
    }
}

/// A line of a Type 1 font filled with hatch lines, or of the stroke font without one.
void add_type1(qvStructure& s, bool have_type1) {
    add_caption(s, 24, 300,
                have_type1 ? "a Type 1 font with hatched outlines: 12 hatch lines cross each stem"
                           : "no Type 1 font was found: the stroke font stands in");
    if (have_type1)
        s.add(qvTextFontIndex(1));
    s.add(qvHatchStyle(qvHATCH_STYLE_ON, 24));
    s.add(qvTextColour(ink));
    // The stroke font's cells are wider than the Type 1 font's letters.
    s.add(qvCharHeight(have_type1 ? 96.0 : 50.0));
    s.add(qvTextAlignment(qvH_ALIGN_LEFT, qvV_ALIGN_BASE));
    s.add(qvText2D(giPoint2(24, 150), "Hatched Type 1"));
    s.add(qvTextColour(accent));
    s.add(qvCharHeight(have_type1 ? 40.0 : 22.0));
    s.add(qvText2D(giPoint2(24, 60), "Outline glyphs & kerning: AV Wa To"));
    s.add(qvTextFontIndex(0));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        // Fonts must be in the system's table before the renderer copies it.
        const qvHandle<qvTextFont> type1 = type1_font("NimbusSans-Bold");
        if (type1)
            qvS::set_text_font(type1.get(), 1);

        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        add_glyph_sheet(*root);
        add_markers(*root);
        add_paths(*root);
        add_alignment(*root);
        add_annotations(*root);
        root->add(qvTextKerning(qvTEXT_KERNING_ON));
        add_type1(*root, static_cast<bool>(type1));

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(static_cast<int>(picture_width), static_cast<int>(picture_height));
        renderer->background_colour(gsColour(0.08, 0.09, 0.11));
        renderer->camera(0)->view_bounding_box(giBox3(0, 0, -1, picture_width, picture_height, 1),
                                               qvBOUNDING_VIEW_BOX);
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        saved = save_picture(*renderer, argv[1]);
    }
    qvSclose();
    return saved ? 0 : 1;
}
