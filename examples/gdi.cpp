// A dimensioned drawing of a mounting plate through the GDI driver, on a device context in
// memory: the outline with rounded corners and two bores as device arcs, dashed centre lines,
// dimension lines and notes in a TrueType face, whose characters the device fills.

#include <qvs/qvs.h>

#include "picture.h"

#include <vector>

namespace {

constexpr int picture_width = 1024;
constexpr int picture_height = 768;

/// The sheet that the drawing is laid out on, in drawing units; it fills the picture at 1.25
/// pixels a unit, with room left above and below.
constexpr double sheet_width = 820;
constexpr double sheet_height = 560;
constexpr double pixels_per_unit = 1.25;

const gsColour ink(0.08, 0.12, 0.22);
const gsColour centre_ink(0.75, 0.2, 0.15);
const gsColour dimension_ink(0.15, 0.4, 0.6);

void add_line(qvStructure& s, std::initializer_list<giPoint3> points) {
    s.add(qvPolyline(utCOPY, csPolyline3(points)));
}

/// A dimension between two points on a horizontal or vertical line at `offset` from them, with
/// extension lines, open arrowheads and the value written over its middle.
void add_dimension(qvStructure& s, giPoint2 a, giPoint2 b, double offset, const char* text) {
    const bool horizontal = a.y == b.y;
    const giVector2 out = horizontal ? giVector2(0, offset) : giVector2(offset, 0);
    const giVector2 side = out.unit();
    const giPoint2 p = a + out, q = b + out;
    s.add(qvLineColour(dimension_ink));
    s.add(qvLineStyle(qvSOLID_LINE));
    add_line(s, {(a + side * 6).xyz(), (p + side * 8).xyz()});
    add_line(s, {(b + side * 6).xyz(), (q + side * 8).xyz()});
    add_line(s, {p.xyz(), q.xyz()});
    const giVector2 along = (q - p).unit(), across(-along.y, along.x);
    for (const auto& [tip, direction] : {std::pair{p, along}, std::pair{q, -along}}) {
        const giPoint2 back = tip + direction * 14;
        add_line(s, {(back + across * 4).xyz(), tip.xyz(), (back - across * 4).xyz()});
    }
    s.add(qvTextColour(dimension_ink));
    s.add(qvCharUpVector(horizontal ? giVector2(0, 1) : giVector2(-1, 0)));
    s.add(qvTextAlignment(qvH_ALIGN_CENTRE, qvV_ALIGN_BOTTOM));
    const giPoint2 middle = p + (q - p) * 0.5 + side * 4;
    s.add(qvText2D(middle, text));
    s.add(qvCharUpVector(giVector2(0, 1)));
}

/// A centre line across a bore, beyond it by a quarter of its radius.
void add_centre_lines(qvStructure& s, giPoint2 c, double r) {
    s.add(qvLineColour(centre_ink));
    s.add(qvLineStyle(qvCENTRE_LINE));
    const double reach = r * 1.25;
    add_line(s, {{c.x - reach, c.y, 0}, {c.x + reach, c.y, 0}});
    add_line(s, {{c.x, c.y - reach, 0}, {c.x, c.y + reach, 0}});
}

struct Arc {
    giPoint3 start, middle, end;
};

/// The plate: 500 by 280 with corners of radius 30, its bores at (260, 280) and (520, 280).
constexpr double left = 150, right = 650, bottom = 140, top = 420, corner = 30;
const giPoint2 bore1(260, 280), bore2(520, 280);
constexpr double bore1_radius = 60, bore2_radius = 40;

std::vector<Arc> plate_arcs() {
    const double k = corner * (1 - std::sqrt(0.5));
    std::vector<Arc> arcs = {
        {{right - corner, bottom, 0}, {right - k, bottom + k, 0}, {right, bottom + corner, 0}},
        {{right, top - corner, 0}, {right - k, top - k, 0}, {right - corner, top, 0}},
        {{left + corner, top, 0}, {left + k, top - k, 0}, {left, top - corner, 0}},
        {{left, bottom + corner, 0}, {left + k, bottom + k, 0}, {left + corner, bottom, 0}},
    };
    // Each bore as two half circles.
    for (const auto& [c, r] : {std::pair{bore1, bore1_radius}, std::pair{bore2, bore2_radius}}) {
        arcs.push_back({{c.x + r, c.y, 0}, {c.x, c.y + r, 0}, {c.x - r, c.y, 0}});
        arcs.push_back({{c.x - r, c.y, 0}, {c.x, c.y - r, 0}, {c.x + r, c.y, 0}});
    }
    return arcs;
}

void add_drawing(qvStructure& s) {
    s.add(qvLineWidth(2.0));
    s.add(qvLineColour(ink));
    add_line(s, {{left + corner, bottom, 0}, {right - corner, bottom, 0}});
    add_line(s, {{right, bottom + corner, 0}, {right, top - corner, 0}});
    add_line(s, {{right - corner, top, 0}, {left + corner, top, 0}});
    add_line(s, {{left, top - corner, 0}, {left, bottom + corner, 0}});
    // The corners and the bores as arcs, which the device draws itself.
    const std::vector<Arc> arcs = plate_arcs();
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        if (i == 4)
            s.add(qvLineWidth(1.5));
        s.add(new qvConicCurve(arcs[i].start, arcs[i].middle, arcs[i].end, 1));
    }
    s.add(qvLineWidth(1.0));

    add_centre_lines(s, bore1, bore1_radius);
    add_centre_lines(s, bore2, bore2_radius);
    s.add(qvLineColour(centre_ink));
    s.add(qvLineStyle(qvCENTRE_LINE));
    add_line(s, {{left - 20, bore1.y, 0}, {right + 20, bore1.y, 0}});

    s.add(qvTextFontIndex(1));
    s.add(qvCharHeight(15.0));
    add_dimension(s, {left, bottom}, {right, bottom}, -70, "500");
    add_dimension(s, {left, bottom}, {bore1.x, bottom}, -36, "110");
    add_dimension(s, {bore1.x, bottom}, {bore2.x, bottom}, -36, "260");
    add_dimension(s, {right, bottom}, {right, top}, 50, "280");
    add_dimension(s, {left, bottom}, {left, bore1.y}, -40, "140");

    s.add(qvTextColour(ink));
    s.add(qvTextAlignment(qvH_ALIGN_LEFT, qvV_ALIGN_BASE));
    s.add(qvText2D(giPoint2(bore1.x + 48, bore1.y + 58), "Ø120 H7"));
    s.add(qvText2D(giPoint2(bore2.x + 12, bore2.y + 54), "Ø80 ±0.05"));
    s.add(qvText2D(giPoint2(right - 62, top + 12), "R30 (4×)"));
    s.add(qvCharHeight(22.0));
    s.add(qvText2D(giPoint2(left, 500), "MOUNTING PLATE  —  AlMg3, t = 12"));
    s.add(qvCharHeight(13.0));
    s.add(qvText2D(giPoint2(left, 476), "Scale 1:1   Ra ≤ 3.2 µm   Edges broken 0.5 × 45°"));
}

bool save(const gdDeviceContext& dc, const char* path) {
    std::vector<png_byte> rgb;
    rgb.reserve(3 * static_cast<std::size_t>(dc.width()) * dc.height());
    for (int y = 0; y < dc.height(); ++y)
        for (int x = 0; x < dc.width(); ++x) {
            const gdColour pixel = dc.pixel(x, y);
            rgb.insert(rgb.end(), {png_byte(gd_red(pixel)), png_byte(gd_green(pixel)),
                                   png_byte(gd_blue(pixel))});
        }
    return write_png(path, dc.width(), dc.height(), rgb);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvHandle<qvTextFont> face(
            new qvTextFont(qvFONT_TRUETYPE, "Liberation Sans", nullptr, 0, 0, 0));
        if (face->status() == qvFONT_OK)
            qvS::set_text_font(face.get(), 1);

        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        qvDrawQuality quality;
        quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
        root->add(quality);
        add_drawing(*root);

        // Centre lines in dashes of 10 mm, at 4 pixels a millimetre.
        jxWinArgs arguments;
        arguments.pixel_size_mm(0.25);
        arguments.line_style_length_mm(12.25);
        jxWindowW paper(picture_width, picture_height, arguments);
        qvHandle<qvWidgetWindow> window(new qvWidgetWindow(&paper));
        qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvGDI_DRIVER));
        renderer->size(picture_width, picture_height);
        renderer->background_colour(gsColour(0.98, 0.97, 0.93));
        const double shown_width = picture_width / pixels_per_unit;
        const double shown_height = picture_height / pixels_per_unit;
        const double x0 = (sheet_width - shown_width) / 2, y0 = (sheet_height - shown_height) / 2;
        renderer->camera(0)->view_bounding_box(
            giBox3(x0, y0, -1, x0 + shown_width, y0 + shown_height, 1), qvBOUNDING_VIEW_BOX);
        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        saved = save(*paper.hdc(), argv[1]);
    }
    qvSclose();
    return saved ? 0 : 1;
}
