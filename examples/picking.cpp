// Six lit balls, each a part of its own with rings of lines on it. The ball under one point of
// the picture is picked in software and its part highlighted by editing it: its rings take the
// renderer's highlight colour and line style, while its surface keeps its colour. Saved as a
// picture.
//
//     picking picture.png

#include "ball_parts.h"
#include "picture.h"

namespace {

void draw(qvRenderer& renderer, qvStructure& root) {
    renderer.erase(qvERASE_ZBUFFER);
    renderer.render_network(&root);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    qvSopen();
    bool saved = false;
    {
        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        add_ball_parts(store, *root);

        qvHandle<qvTestWindow> screen(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(screen.get(), qvIMAGE_DRIVER));
        renderer->size(1024, 768);
        set_up_for_ball_parts(*renderer);
        qvCamera& camera = *renderer->camera(0);
        // Pick where the middle ball of the lower row is seen, a little off its centre.
        const giPoint3 seen = camera.transform(giPoint3(0.3, -1.0, 1.0), qvWORLD, qvDC);
        qvPickStatus status = qvNO_PICK;
        qvHandle<qvPickPath> picked(renderer->pick_one(
            root.get(), qvPICK_FIRST, gsDCPickAperture(giPoint2(seen.x, seen.y), 5.0), &status));
        if (picked) {
            qvHighlightPickPath highlight(&store, renderer.get(), picked.get(), 1, 1);
            highlight.edit(qvHIGHLIGHT_STRUCTURE);
            draw(*renderer, *root);
            saved = save_picture(*renderer, argv[1]);
            highlight.unedit();
        }
    }
    qvSclose();
    return saved ? 0 : 1;
}
