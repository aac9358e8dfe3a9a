#pragma once

#include <qvs/driver/driver.h>
#include <qvs/element/client_structure.h>
#include <qvs/render/renderer.h>

#include "element/structure_walk.h"

/// Walks the elements of a structure one level deeper in the renderer, as every render action
/// does; a structure that the renderer does not walk itself goes to the driver.
template <class Each>
void qv_walk_level(qvRenderer& renderer, qvStructure& structure, Each each) {
    auto* client =
        structure.type() == qvCLIENT ? dynamic_cast<qvClientStructure*>(&structure) : nullptr;
    if (!client) {
        if (qvDriver* driver = renderer.driver(-1))
            driver->execute_structure(structure);
        return;
    }
    if (!renderer.push_stack())
        return;
    qv_each_element(*client, [&](const qvGraphicalElement& element, int) { each(element); });
    renderer.pop_stack();
}
