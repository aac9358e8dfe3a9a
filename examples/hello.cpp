// The shortest program that draws: a square and its diagonal, saved as hello.png.
#include <qvs/qvs.h>

#include "picture.h"

// Fills a structure with attributes and polylines, has a renderer on the image driver traverse it,
// then reads the pixels back into a PNG.
int main() {
    qvSopen();
    {
        // The inner block destroys the handles and the store before qvSclose runs.
        qvHandle<qvTestWindow> window(new qvTestWindow);
        qvHandle<qvRenderer> renderer(new qvRenderer(window.get(), qvIMAGE_DRIVER));
        renderer->size(400, 300);
        renderer->camera(0)->view_bounding_box(giBox3(-1, -1, -1, 1, 1, 1), qvBOUNDING_VIEW_BOX);

        qvStructureStore store(qvCLIENT, nullptr);
        qvHandle<qvStructure> root(store.new_structure());
        root->add(qvLineColour(1.0, 0.3, 0.2));
        root->add(qvPolyline(
            utCOPY,
            csPolyline3{
                {-0.8, -0.8, 0}, {0.8, -0.8, 0}, {0.8, 0.8, 0}, {-0.8, 0.8, 0}, {-0.8, -0.8, 0}}));
        // Elements take effect in the order added, so this style reaches only the diagonal, while
        // the earlier colour covers both polylines.
        root->add(qvLineStyle(qvDASH_DOT_LINE));
        root->add(qvPolyline(utCOPY, csPolyline3{{-0.8, -0.8, 0}, {0.8, 0.8, 0}}));

        renderer->erase(qvERASE_ZBUFFER);
        renderer->render_network(root.get());
        save_picture(*renderer, "hello.png");
    }
    qvSclose();
}
