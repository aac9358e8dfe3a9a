/*
 * Builds triangle blocks, whose arrays are looked up by key type, and grows them by nodes and
 * triangles. Readers go through get, which may find no array, and writers through check_out. One
 * watcher function, shared by the whole process, is told of each block's destruction.
 */
#include <qvs/platform/geometry/tri_block.h>

namespace {

template <class Key>
const typename Key::Data& feature_or_empty(const giTriBlock& block) {
    // One empty array for each key type lets nodes() and triangles() return a reference even when
    // the block has no such array.
    static const typename Key::Data empty;
    const auto* data = block.get<Key>();
    return data ? *data : empty;
}

template <class... Keys>
void shrink_to_fit(giTriBlock& block) {
    const auto shrink = [](auto* array) {
        if (array)
            array->shrink_to_fit();
    };
    (shrink(block.get<Keys>()), ...);
}

using Watcher = void (*)(const giTriBlock&);

Watcher& watcher() {
    static Watcher the_watcher = nullptr;
    return the_watcher;
}

} // namespace

giTriBlock::~giTriBlock() {
    // The watcher runs before the members are destroyed, so it can still read the arrays. A null
    // watcher turns this off.
    if (watcher())
        watcher()(*this);
}

void giTriBlock::watch_destruction(Watcher watching) {
    watcher() = watching;
}

giTriBlock::giTriBlock(giBoxArrPoint3 nodes, giTriArr triangles) {
    check_out<giNodeXYZ>() = std::move(nodes);
    check_out<giTriNodes>() = std::move(triangles);
}

const giBoxArrPoint3& giTriBlock::nodes() const {
    return feature_or_empty<giNodeXYZ>(*this);
}

const giTriArr& giTriBlock::triangles() const {
    return feature_or_empty<giTriNodes>(*this);
}

int giTriBlock::add_node(const giPoint3& position) {
    giBoxArrPoint3& nodes = check_out<giNodeXYZ>();
    nodes.append(position);
    return nodes.size() - 1;
}

int giTriBlock::add_node(const giPoint3& position, const giVector3& normal) {
    const int node = add_node(position);
    // The normal is set at the node's own index instead of appended, so it stays with its node
    // even if earlier nodes were added without normals.
    check_out<giNodeNorm>().set(node, normal);
    return node;
}

int giTriBlock::add_triangle(int a, int b, int c) {
    giTriArr& triangles = check_out<giTriNodes>();
    triangles.append({a, b, c});
    return triangles.size() - 1;
}

void gi_repage_tri_block(giTriBlock& block) {
    shrink_to_fit<giNodeXYZ, giTriNodes, giNodeNorm, giNodeTU, giNodeArc, giNodeCurv>(block);
}
