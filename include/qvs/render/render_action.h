#pragma once

class qvRenderer;
class qvStructure;

/// A walk that replaces the renderer's own while it is installed with `qvRenderer::render_action`:
/// the renderer hands it the root and, through the structure calls, every structure the root
/// calls. The renderer never deletes an action; its owner does.
class gsRenderAction {
public:
    virtual ~gsRenderAction() = default;

    /// Non-zero when the renderer is to forget the action after one walk from a root.
    virtual int single_shot() const = 0;
    /// Walks the structure for the renderer, normally between its `push_stack` and `pop_stack`.
    virtual void render_structure(qvRenderer& renderer, qvStructure& structure) = 0;
};
