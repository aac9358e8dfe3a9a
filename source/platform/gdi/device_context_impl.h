#pragma once

#include <qvs/platform/gdi/device_context.h>

#include "font_face.h"

#include <cairo.h>

#include <memory>
#include <vector>

/// Cairo's device coordinates reach only so far: shapes are cut to the square of this half side
/// about the origin, which lies far outside any surface.
inline constexpr double gd_reach = 1 << 21;

/// The polygon cut to the square of `gd_reach` about the origin. The cut adds edges only along
/// the square's sides.
std::vector<gdVec> gd_cut_to_reach(std::vector<gdVec> polygon);

struct gdPathDeleter {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};

/// What a device context draws with and how it maps; `save` pushes a copy.
struct gdDCState {
    gdPen pen;
    std::shared_ptr<const gdFont> font; // null: the default font
    int map_mode = gdMAP_TEXT;
    int graphics_mode = gdGRAPHICS_COMPATIBLE;
    gdPoint origin;
    std::shared_ptr<const gdRegion> clip; // device units; null: none
    int text_align = gdALIGN_LEFT | gdALIGN_TOP;
    gdColour text_colour = 0;
    bool transparent = false;
    gdPoint position;
};

struct gdDeviceContext::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
    gdTechnology technology = gdRASTER_DISPLAY;
    double pixels_per_mm = 0;
    gdPoint physical_offset;

    gdDCState state;
    std::vector<gdDCState> saved;
    bool clip_applied = true; // whether cairo's clip is the state's

    enum class PathState { NONE, OPEN, CLOSED } path_state = PathState::NONE;
    std::vector<std::unique_ptr<cairo_path_t, gdPathDeleter>> figures;

    mutable std::shared_ptr<const gdFont> default_font;
    mutable gdGlyphShape shape; // reused for every glyph
    std::vector<gdVec> scratch; // reused for every polyline

    ~Impl();

    /// Device units per logical unit.
    double unit_scale() const;
    bool y_up() const;
    gdVec device(double x, double y) const;

    /// Clears cairo's path and brings its clip up to date, before anything is drawn.
    void prepare();
    void set_colour(gdColour colour);
    /// After a drawing call: when cairo has fallen into its error state, which would refuse
    /// everything drawn afterwards, reports gdNOT_DRAWN and gives the surface a fresh cairo
    /// context.
    void settle();
    /// Strokes cairo's path with the pen, its pattern starting `dash_phase` device units in at each
    /// subpath, or keeps it as a figure of the open path, for `stroke_path`.
    void stroke_or_collect(double dash_phase = 0);
    /// The period of the pen's dash pattern in device units, or 0 for a solid pen.
    double dash_period() const;

    const gdFont* font() const;
    /// Device units per font unit for the selected font.
    double font_scale(const gdFont& font) const;
    /// The selected font's shape of a code turned by its orientation then by `matrix`, into
    /// `shape`, and the map from font units to device units (y up).
    bool glyph(char32_t code, const gdGlyphMatrix& matrix, gdLinear& map) const;
};
