#include <qvs/platform/window/vbo.h>
#include <qvs/platform/window/window.h>

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace {

using testing::ElementsAre;

/// The names that the deleter was given, in order.
std::vector<unsigned int> deleted;

void record(int n, const unsigned int* names) {
    deleted.insert(deleted.end(), names, names + n);
}

/// A set of two slots whose buffers are named from `first` on.
jxVBO* set_of(int group, unsigned int first) {
    auto* vbo = new jxVBO(2, group, 0, record);
    vbo->vbos(0) = {first, first + 1};
    vbo->vbos(1) = {first + 2};
    return vbo;
}

TEST(VertexBufferSets, DeleteTheirBuffersOnlyWhileTheirGroupIsCurrent) {
    deleted.clear();
    jxVBO* at_once = set_of(-1, 1);
    jxVBO* waiting = set_of(-2, 10);
    jx_gl_vbo_group_current(-1);
    jxDisplistMan::delete_vbo(&at_once);
    jxDisplistMan::delete_vbo(&waiting);
    EXPECT_EQ(at_once, nullptr);
    EXPECT_EQ(waiting, nullptr);
    EXPECT_THAT(deleted, ElementsAre(1, 2, 3));

    // Another group's buffers wait for one of its own contexts.
    jx_gl_vbo_group_current(0);
    jx_gl_vbo_group_current(-2);
    EXPECT_THAT(deleted, ElementsAre(1, 2, 3, 10, 11, 12));
    jx_gl_vbo_group_current(-2);
    EXPECT_EQ(deleted.size(), 6u);
}

TEST(VertexBufferSets, OfAClosedGroupDeleteNothing) {
    deleted.clear();
    jxVBO* before = set_of(-3, 1);
    jxDisplistMan::delete_vbo(&before);
    jx_gl_vbo_group_closed(-3);
    jxVBO* after = set_of(-3, 5);
    jx_gl_vbo_group_current(-3);
    jxDisplistMan::delete_vbo(&after);
    EXPECT_TRUE(deleted.empty());
    jxDisplistMan::delete_vbo(&after);
}

/// A window with nothing to draw on, for its identity.
class Bare : public jxWindow {
public:
    int begin() override { return 0; }
    void end() override {}
};

TEST(VertexBufferSets, OfAWindowBelongToItsGroupUntilItGoes) {
    deleted.clear();
    auto window = std::make_unique<Bare>();
    const Bare other;
    const int group = jx_gl_vbo_window_group(window.get());
    EXPECT_LT(group, 0);
    EXPECT_EQ(jx_gl_vbo_window_group(window.get()), group);
    EXPECT_NE(jx_gl_vbo_window_group(&other), group);
    jxVBO* waiting = set_of(group, 20);
    jxDisplistMan::delete_vbo(&waiting);
    EXPECT_TRUE(jx_gl_vbo_group_waiting(group));
    // With the window, its context has gone, and with it the names.
    window.reset();
    EXPECT_FALSE(jx_gl_vbo_group_waiting(group));
    jxVBO* after = set_of(group, 30);
    jx_gl_vbo_group_current(group);
    jxDisplistMan::delete_vbo(&after);
    jx_gl_vbo_group_current(0);
    EXPECT_TRUE(deleted.empty());
}

TEST(VertexBufferSets, DeleteASlotAndAnswerOutOfRangeWithNothing) {
    deleted.clear();
    jxVBO vbo(1, 4, 7, record);
    vbo.vbos(0) = {8, 9};
    vbo.delete_objects(0);
    EXPECT_THAT(deleted, ElementsAre(8, 9));
    EXPECT_TRUE(vbo.vbos(0).empty());
    EXPECT_TRUE(vbo.vbos(3).empty());
    vbo.vbos(3).push_back(1);
    EXPECT_TRUE(vbo.vbos(-1).empty());
    EXPECT_EQ(vbo.generation_idx(), 7);
    EXPECT_EQ(vbo.share_id(), 4);
}

} // namespace
