#pragma once

#include <qvs/base/break_check.h>
#include <qvs/driver/driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/render/renderer.h>

#include "element/structure_walk.h"

#include <utility>

/// One level of the renderer's stack, pushed for as long as it lives; `pushed` is false when the
/// stack is full, and then nothing was pushed.
class qvPushedLevel {
public:
    explicit qvPushedLevel(qvRenderer& renderer)
        : the_renderer(renderer), is_pushed(renderer.push_stack() != 0) {}
    qvPushedLevel(const qvPushedLevel&) = delete;
    qvPushedLevel& operator=(const qvPushedLevel&) = delete;
    ~qvPushedLevel() {
        if (is_pushed)
            the_renderer.pop_stack();
    }

    bool pushed() const { return is_pushed; }

private:
    qvRenderer& the_renderer;
    bool is_pushed;
};

/// Whether a walk stops before the element at `index` of a structure: the break flag is asked
/// before the 10th, 20th, ... element.
inline bool qv_break_before(int index) {
    return (index + 1) % 10 == 0 && qvSbreak_flag();
}

/// Walks the elements of a client structure one level deeper in the renderer, as every walk of
/// the renderer and of its render actions does, until the break flag is raised.
template <class Each>
void qv_walk_level(qvRenderer& renderer, const qvClientStructure& structure, Each each) {
    const qvPushedLevel level(renderer);
    if (!level.pushed())
        return;
    qv_each_element(structure, [&](const qvGraphicalElement& element, int index) {
        if (qv_break_before(index))
            return false;
        each(element);
        return true;
    });
}

/// The same for a structure of any kind: one that the renderer does not walk itself goes to the
/// driver.
template <class Each>
void qv_walk_level(qvRenderer& renderer, qvStructure& structure, Each each) {
    auto* client =
        structure.type() == qvCLIENT ? dynamic_cast<qvClientStructure*>(&structure) : nullptr;
    if (client)
        return qv_walk_level(renderer, std::as_const(*client), each);
    if (qvDriver* driver = renderer.driver(-1))
        driver->execute_structure(structure);
}
