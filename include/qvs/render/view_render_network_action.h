#pragma once

#include <qvs/base/base.h>

class qvStructure;
class qvView;

/// Takes over the whole redraw of a view: the view hands `render_network` its structure in place
/// of its ordinary redraw, and every traversal that the action starts brackets itself with the
/// view's `begin` and `end`. Views hold their action by a reference.
class qvViewRenderNetworkAction : public qvBase {
public:
    UT_DECLARE_TYPE(qvViewRenderNetworkAction, qvBase);

    qvViewRenderNetworkAction() = default;

    /// Called outside the view's `begin` and `end`, between its network hooks.
    virtual void render_network(qvView& view, qvStructure& structure) = 0;
    /// Whether the last redraw drew transparent triangle blocks in a pass of their own.
    virtual int contains_transparency() const { return 0; }

protected:
    qvViewRenderNetworkAction(const qvViewRenderNetworkAction&) = default;
};
