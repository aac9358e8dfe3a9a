/*
 * Keeps a view drawn: the constructor books view_changed against the view's QV_VIEW_CHANGED
 * reason, and each call erases if asked, then executes the root between begin and end. The
 * controller holds a reference to the view for its whole life.
 */
#include <qvs/render/view_controller.h>

#include <qvs/element/structure.h>
#include <qvs/render/view.h>

qvViewController::qvViewController(qvView* view) : coReceiver(10), the_view(view) {
    the_view->reference();
    view_changedut_book_name(the_view, QV_VIEW_CHANGED);
}

qvViewController::~qvViewController() {
    the_view->unreference();
}

giBox3 qvViewController::bounding_box() const {
    const qvStructure* root = the_view->root();
    return root ? root->bounding_box() : giBox3();
}

void qvViewController::view_changed() {
    // Erasing must precede begin, because qvView::erase reports an error while the renderer is
    // begun.
    if (the_erase)
        the_view->erase(qvERASE_ZBUFFER);
    if (!the_view->root())
        return;
    the_view->begin();
    the_view->execute_structure();
    the_view->end();
}

void qvViewController::view_changedut_book_name(const coSender* sender, coCallReason reason) {
    book_call(sender, reason, &qvViewController::qvViewControllerview_changed0);
}

void qvViewController::qvViewControllerview_changed0(void* receiver) {
    static_cast<qvViewController*>(static_cast<coReceiver*>(receiver))->view_changed();
}
