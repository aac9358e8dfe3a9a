#include <qvs/base/handle.h>

#include "support/errors.h"

#include <gmock/gmock.h>

namespace {

using testing::IsSupersetOf;

struct Link : qvBase {
    explicit Link(int& alive) : the_alive(alive) { ++the_alive; }
    ~Link() override { --the_alive; }

    int& the_alive;
    qvHandle<Link> next;
};

TEST(Base, ReleasingAnObjectThatNobodyHoldsReportsAndDeletesIt) {
    ErrorLog errors;
    int alive = 0;
    (new Link(alive))->unreference();
    EXPECT_EQ(alive, 0);
    EXPECT_THAT(errors.take(), IsSupersetOf({110, 100}));
}

TEST(Handle, CanBeAssignedAHandleThatOnlyItsOldObjectKeepsAlive) {
    ErrorLog errors;
    int alive = 0;
    qvHandle<Link> head = new Link(alive);
    head->next = new Link(alive);
    head = head->next;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(head->reference_count(), 1);
}

} // namespace
