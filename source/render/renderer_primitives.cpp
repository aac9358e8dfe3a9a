/*
 * Sends primitives on to the current driver, first installing the groups of deferred attributes
 * that the kind of primitive is drawn with. Attribute changes can thus wait until something needs
 * them: a curve takes the line and surface groups, while a polymark takes only the mark group.
 * Text passes a further gate, text_can_draw, which refuses to draw when the font flag is down.
 * the_driver is used without a test, so a driver must be current before these methods are called.
 */
#include <qvs/render/renderer.h>

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>
#include <qvs/element/conic_curve.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/curve_primitives.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/surface_primitives.h>
#include <qvs/element/text_primitives.h>
#include <qvs/tblock/triangle_block.h>

bool qvRenderer::text_can_draw() {
    install_deferred_line_attributes();
    install_deferred_text_attributes();
    // The flag is read after both installs, so the answer reflects the state they leave behind.
    // They stay installed even when the answer is no, and each refused call raises the error
    // again.
    if (!text_font_ok)
        qvSerr(qvERR_TEXT_WITHOUT_FONT);
    return text_font_ok;
}

void qvRenderer::text2d(const qvText2D& text) {
    // The length test stands first, so an empty text installs nothing and raises no font error,
    // even when no font is set.
    if (text.length() > 0 && text_can_draw())
        the_driver->text2d(text);
}

void qvRenderer::text3d(const qvText& text) {
    if (text.length() > 0 && text_can_draw())
        the_driver->text3d(text);
}

void qvRenderer::annotation_text3d(const qvAnnotationText& text) {
    if (text.length() > 0 && text_can_draw())
        the_driver->annotation_text3d(text);
}

void qvRenderer::markers3d(const qvMarkers& markers) {
    // Leaving here keeps pending attributes pending: an empty set of markers does not cost an
    // install.
    if (markers.num_points() == 0)
        return;
    install_deferred_line_attributes();
    install_deferred_mark_attributes();
    the_driver->markers3d(markers);
}

void qvRenderer::new_plot(const qvNewPlot& mark) {
    // No attribute group is installed, so changes still waiting go on waiting across a new plot
    // mark.
    the_driver->new_plot(mark);
}

void qvRenderer::line(const qvLine& line) {
    install_deferred_line_attributes();
    the_driver->draw_line(line);
}

void qvRenderer::polyline(const csPolyline3& polyline) {
    install_deferred_line_attributes();
    the_driver->polyline(polyline);
}

void qvRenderer::polyline3(const qvPolyline3& polyline) {
    install_deferred_line_attributes();
    the_driver->polyline3(polyline);
}

void qvRenderer::polyline3(const qvFloatPolyline3& polyline) {
    install_deferred_line_attributes();
    the_driver->polyline3(polyline);
}

void qvRenderer::polymark3(const qvPolymark3& polymark) {
    // Only the mark group is needed here, unlike markers3d, which installs the line group as well.
    install_deferred_mark_attributes();
    the_driver->polymark3(polymark);
}

void qvRenderer::polymark3(const qvFloatPolymark3& polymark) {
    install_deferred_mark_attributes();
    the_driver->polymark3(polymark);
}

void qvRenderer::conic_curve(const qvConicCurve& curve) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    the_driver->conic_curve(curve);
}

void qvRenderer::curve(const qvCurve& curve) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    the_driver->curve(curve);
}

void qvRenderer::curve_on_surf(const qvCurveOnSurf& curve) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    the_driver->curve_on_surf(curve);
}

void qvRenderer::nurb_curve(const qvNurbCurve& curve) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    the_driver->nurb_curve(curve);
}

void qvRenderer::bez_curve(const qvBezCurve& curve) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    the_driver->bez_curve(curve);
}

void qvRenderer::surf(const qvSurf& surface) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    // A surface adds the shade group to the two that curves install.
    install_deferred_shade_attributes();
    the_driver->surf(surface);
}

void qvRenderer::face(const qvFace& face) {
    install_deferred_line_attributes();
    install_deferred_surf_attributes();
    install_deferred_shade_attributes();
    the_driver->face(face);
}

void qvRenderer::nurb_surf(const qvNurbSurf& surface) {
    install_deferred_line_attributes();
    install_deferred_shade_attributes();
    install_deferred_surf_attributes();
    the_driver->nurb_surf(surface);
}

void qvRenderer::bez_surf(const qvBezSurf& surface) {
    install_deferred_line_attributes();
    install_deferred_shade_attributes();
    install_deferred_surf_attributes();
    the_driver->bez_surf(surface);
}

void qvRenderer::point_cloud(const qvPointCloud& cloud) {
    install_deferred_mark_attributes();
    install_deferred_line_attributes();
    install_deferred_shade_attributes();
    the_driver->point_cloud(cloud);
}

void qvRenderer::triangle_block(const qvTriangleBlock& block) {
    // The surf group is left out, so a pending change to it waits for the next curve, surface or
    // face.
    install_deferred_line_attributes();
    install_deferred_shade_attributes();
    the_driver->triangle_block(block);
}
