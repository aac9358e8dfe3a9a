#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/platform/container/notification.h>
#include <qvs/platform/geometry/box.h>

class qvView;

/// Draws its view again whenever the view reports that it changed (`qvView::edited`): erases it
/// with its z-buffer when the erase flag is set, then walks its root inside a frame of its own.
/// The redraw passes by `render_network`, so neither the view's render network action nor its
/// hooks run.
class qvViewController : public qvBase, public coReceiver {
public:
    UT_DECLARE_TYPE(qvViewController, qvBase);
    QV_COUNT_INSTANCES(qvViewController);

    /// Holds the view, which must not be null, and listens to its changes.
    explicit qvViewController(qvView* view);
    qvViewController(const qvViewController&) = delete;
    qvViewController& operator=(const qvViewController&) = delete;
    /// Lets the view go; the calls booked end with the controller.
    ~qvViewController() override;

    /// The root's box, empty when the view has no root.
    virtual giBox3 bounding_box() const;
    /// The redraw.
    virtual void view_changed();

    /// Redraws also when `sender` sends `reason`.
    void view_changedut_book_name(const coSender* sender, coCallReason reason);

    qvView* view() const { return the_view; }
    void erase(int on) { the_erase = on; }
    int erase() const { return the_erase; }

private:
    /// The function that the bookings call, with the controller's receiver part.
    static void qvViewControllerview_changed0(void* receiver);

    qvView* the_view;
    int the_erase = 1;
};
