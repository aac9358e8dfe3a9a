/*
 * Maintains a view's root, a structure whose calls refer to the structures on show. The root is
 * created by the first addition, so the other methods allow for its absence: removal reports an
 * error, printing writes an empty structure and the bounding box methods do nothing.
 */
#include <qvs/render/view.h>

#include <qvs/base/error.h>
#include <qvs/base/print.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/structure.h>
#include <qvs/element/structure_store.h>

#include <ostream>

void qvView::add_to_root(qvStructure* structure, int* err) {
    if (err)
        *err = 0;
    if (!the_root) {
        qvStructure* made = the_store ? the_store->new_structure() : nullptr;
        if (!made)
            return qv_report_error(qvERR_VIEW_ADD_WITHOUT_STORE, err);
        the_root = made;
    }
    // Moves the cursor to the last element so that the new call follows it: with 5 elements that
    // is position 4. An empty root has no position to move to.
    if (const int n = the_root->nelements(); n > 0)
        the_root->position(n - 1);
    the_root->add(new qvStructureCall(structure));
}

// Removes only the first call to the structure, so one that was added twice has to be removed
// twice.
void qvView::remove_from_root(qvStructure* structure, int* err) {
    if (!the_root)
        return qv_report_error(qvERR_VIEW_REMOVE_WITHOUT_ROOT, err);
    if (err)
        *err = 0;
    // A loop of its own, since the call is removed at the root's cursor.
    for (int i = 0; i < the_root->nelements(); ++i) {
        the_root->position(i);
        const qvGraphicalElement* element = the_root->read();
        if (element && element->type() == qvSTRUCTURE_CALL &&
            static_cast<const qvStructureCall*>(element)->structure() == structure)
            return the_root->remove();
    }
    qv_report_error(qvERR_VIEW_STRUCTURE_NOT_IN_ROOT, err);
}

qvStructure* qvView::new_structure() {
    // Falls back to a client structure when there is no store, whereas add_to_root reports an
    // error.
    return the_store ? the_store->new_structure() : new qvClientStructure;
}

int qvView::input_root(std::istream&) {
    return 0;
}

void qvView::output_root(std::ostream& out) const {
    if (!the_root) {
        out << "qvStructure { }\n";
        return;
    }
    // The verbose setting outlives this call, so it is saved, turned off for the print and put
    // back.
    const int verbose = qvSprint_verbose();
    qvSprint_verbose(0);
    the_root->print(out, 2, 1);
    qvSprint_verbose(verbose);
}

void qvView::view_bounding_box(qvBoundingViewType type) {
    if (the_root)
        view_bounding_box(the_root->bounding_box(), type);
}

void qvView::clip_bounding_box(qvBoundingViewType type) {
    if (the_root)
        clip_bounding_box(the_root->bounding_box(), type);
}

void qvView::view_bbox(int sphere) {
    view_bounding_box(sphere ? qvBOUNDING_VIEW_SPHERE : qvBOUNDING_VIEW_BOX);
}
