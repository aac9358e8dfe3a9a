#include <qvs/render/view.h>

#include <qvs/base/error.h>
#include <qvs/element/graphical_element.h>
#include <qvs/element/structure.h>
#include <qvs/render/renderer.h>
#include <qvs/render/view_render_network_action.h>
#include <qvs/shading/view_shading_context.h>

// The view shading context's hooks frame begin, end, erase and the network render: it installs
// the view's lights and overrides for each redraw and puts back what it changed.

void qvView::begin() {
    is_begun = 1;
    if (!has_renderer())
        return;
    qvRenderer& renderer = *the_renderer;
    if (renderer.begun())
        return qvSerr(qvERR_VIEW_BEGIN_WHILE_BEGUN);
    if (the_border_hint)
        renderer.set_view_border_hint(the_border_hint.get());
    if (the_clip_planes_hint)
        renderer.set_clip_planes_hint(the_clip_planes_hint.get());
    renderer.set_camera(this, 0);
    // Held: the context's hooks may run into an end that gives the view back.
    const qvHandle<qvViewShadingContext> context = the_shading_context;
    context->pre_view_begin(this);
    renderer.pre_view_begin(this);
    renderer.begin();
    context->post_view_begin();
}

void qvView::end() {
    if (!has_renderer() || !the_renderer->begun()) {
        if (the_renderer)
            qvSerr(qvERR_VIEW_END_WITHOUT_BEGIN);
        is_begun = 0;
        return;
    }
    qvRenderer& renderer = *the_renderer;
    const qvHandle<qvViewShadingContext> context = the_shading_context;
    context->pre_view_end();
    renderer.end();
    if (the_border_hint)
        renderer.set_view_border_hint(nullptr);
    if (renderer.clip_planes_hint_set())
        renderer.set_clip_planes_hint(nullptr);
    // Camera 0 may be the view's last holder; the view stays whole until its flag is cleared.
    reference();
    renderer.unset_camera(0);
    is_begun = 0;
    context->post_view_end();
    qvBase::unreference();
}

void qvView::erase(qvEraseZbuffer and_zbuffer) {
    if (!has_renderer())
        return;
    qvRenderer& renderer = *the_renderer;
    if (renderer.begun())
        return qvSerr(qvERR_VIEW_ERASE_WHILE_BEGUN);
    const bool with_border = the_border_hint && the_border_hint->border_drawn_on_erase();
    const qvHandle<qvViewShadingContext> context = the_shading_context;
    context->pre_view_erase(this);
    if (with_border)
        renderer.set_view_border_hint(the_border_hint.get());
    renderer.erase(view_port_dc(), the_background_colour, and_zbuffer);
    if (with_border) {
        renderer.draw_border(view_port_dc());
        renderer.set_view_border_hint(nullptr);
    }
    context->post_view_erase();
}

void qvView::draw_border() {
    if (!has_renderer() || !the_border_hint)
        return;
    the_renderer->set_view_border_hint(the_border_hint.get());
    the_renderer->draw_border(view_port_dc());
    the_renderer->set_view_border_hint(nullptr);
}

void qvView::clear_zbuffer() {
    if (has_renderer())
        the_renderer->clear_zbuffer(view_port_dc());
}

void qvView::render_network(qvStructure* structure) {
    if (!has_renderer())
        return;
    qvStructure* drawn = structure ? structure : the_root.get();
    // Held: the action may be replaced, and the view let go, while it draws.
    const qvHandle<qvViewShadingContext> context = the_shading_context;
    context->pre_view_render_network(this);
    if (drawn) {
        const qvHandle<qvRenderer> renderer = the_renderer;
        const qvHandle<qvViewRenderNetworkAction> action = current_render_network_action();
        renderer->in_immediate_mode(0);
        if (action)
            action->render_network(*this, *drawn);
        else
            render_network_normal(*drawn);
        renderer->in_immediate_mode(1);
    }
    context->post_view_render_network();
}

void qvView::render_network_normal(qvStructure& structure) {
    if (has_renderer())
        traverse(structure);
}

void qvView::traverse(qvStructure& structure) {
    // Held: `end` gives back camera 0, which may be the view's last holder.
    const qvHandle<qvRenderer> renderer = the_renderer;
    renderer->in_immediate_mode(0);
    begin();
    renderer->render_structure(structure);
    end();
    renderer->in_immediate_mode(1);
}

int qvView::render_network_tpt(qvStructure& structure) {
    if (!has_renderer())
        return 0;
    const qvHandle<qvRenderer> renderer = the_renderer;
    renderer->two_pass_transparency_mode(qvTPT_MODE_OPAQUE_PHASE);
    render_network_normal(structure);
    int second_pass = 0;
    if (renderer->num_tpt_skipped_tblocks() > 0) {
        renderer->two_pass_transparency_mode(qvTPT_MODE_TRANSPARENT_PHASE);
        render_network_normal(structure);
        second_pass = 1;
    }
    renderer->two_pass_transparency_mode(qvTPT_MODE_OFF);
    return second_pass;
}

void qvView::execute_structure(qvStructure* structure) {
    qvStructure* drawn = structure ? structure : the_root.get();
    if (!drawn || !has_renderer())
        return;
    the_renderer->in_immediate_mode(0);
    the_renderer->execute_structure(drawn);
    the_renderer->in_immediate_mode(1);
}

void qvView::draw(const qvGraphicalElement& element) {
    if (has_renderer())
        element.draw(the_renderer.get());
}

void qvView::draw(qvGraphicalElement* element) {
    // Held even when it cannot draw, so that an element nobody holds does not stay behind.
    const qvHandle<qvGraphicalElement> held(element);
    if (has_renderer())
        element->draw(the_renderer.get());
}
