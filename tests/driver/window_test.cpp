/*
 * Checks how windows nest their begin and end calls, keep at most one of them current, compare,
 * forward swaps and link to a haptic context. A counting surface stands under the widget window,
 * so that calls on the window can be told from calls that reach the surface. The current window is
 * shared by all windows, so a test that begins one also ends or destroys it; otherwise a later
 * begin would return 0.
 */
#include <qvs/driver/window.h>

#include <qvs/platform/window/window.h>

#include <gtest/gtest.h>

namespace {

/// A surface that counts how often it is really begun and ended, and can refuse to begin.
struct CountingSurface : jxWindow {
    int begin() override {
        // The count goes up before the answer is given, so a refused begin is counted too.
        ++begins;
        return can_begin;
    }
    void end() override { ++ends; }
    int swap_buffers() override {
        ++swaps;
        return 1;
    }

    int can_begin = 1;
    int begins = 0;
    int ends = 0;
    int swaps = 0;
};

/// A context that remembers the window it was attached to.
struct AttachedContext : gsHapticContext {
    int haptic_mode() override { return 0; }
    void camera_done() override {}
    int new_shape_id() override { return 0; }
    void begin_shape(int) override {}
    void end_shape() override {}
    void attach_window(qvWindow* window) override { attached_to = window; }
    void camera_matrices(const giXform3&, const giXform3&, const giXform3&) override {}
    void shape_data(std::intptr_t) override {}

    qvWindow* attached_to = nullptr;
};

TEST(Window, NestedBeginsReachTheSurfaceOnce) {
    CountingSurface surface;
    qvWidgetWindow window(&surface);
    EXPECT_EQ(window.begin(), 1);
    EXPECT_EQ(window.begin(), 1);
    EXPECT_EQ(window.nest_depth(), 2);
    EXPECT_EQ(qvWindow::current(), &window);
    window.end();
    // The first end only takes the depth from 2 to 1; the surface is ended when it reaches 0.
    EXPECT_EQ(surface.ends, 0);
    window.end();
    EXPECT_EQ(surface.begins, 1);
    EXPECT_EQ(surface.ends, 1);
    EXPECT_EQ(window.nest_depth(), 0);
    EXPECT_EQ(qvWindow::current(), nullptr);
}

TEST(Window, OnlyOneIsBegunAtATime) {
    qvTestWindow first;
    qvTestWindow second;
    ASSERT_EQ(first.begin(), 1);
    EXPECT_EQ(second.begin(), 0);
    EXPECT_EQ(second.nest_depth(), 0);
    // The refused window is ended all the same, which must not take the current place away from
    // the first.
    second.end();
    EXPECT_EQ(qvWindow::current(), &first);
    first.end();
    EXPECT_EQ(second.begin(), 1);
    second.end();
}

TEST(Window, ThatCannotBeDrawnOnIsNotLeftCurrent) {
    CountingSurface surface;
    surface.can_begin = 0;
    qvWidgetWindow window(&surface);
    EXPECT_EQ(window.begin(), 0);
    // A refusal by the surface has to undo the begin in full, or no other window could begin
    // afterwards.
    EXPECT_EQ(window.nest_depth(), 0);
    EXPECT_EQ(qvWindow::current(), nullptr);
}

TEST(Window, DestroyedWhileBegunLetsOthersBegin) {
    {
        qvTestWindow begun;
        ASSERT_EQ(begun.begin(), 1);
    }
    // The destructor has to clear the current pointer, which would otherwise dangle and block the
    // next window.
    EXPECT_EQ(qvWindow::current(), nullptr);
    qvTestWindow next;
    EXPECT_EQ(next.begin(), 1);
    next.end();
}

TEST(Window, EndingAnIdleWindowChangesNothing) {
    CountingSurface surface;
    qvWidgetWindow window(&surface);
    window.end();
    EXPECT_EQ(window.nest_depth(), 0);
    EXPECT_EQ(surface.ends, 0);
}

TEST(Window, EqualsByTypeAndSurface) {
    CountingSurface one;
    CountingSurface other;
    const qvWidgetWindow a(&one);
    const qvWidgetWindow also_a(&one);
    const qvWidgetWindow b(&other);
    const qvTestWindow test;
    const qvTestWindow another_test;
    EXPECT_TRUE(a == also_a);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(test == another_test);
    EXPECT_FALSE(test == a);
    EXPECT_FALSE(a == test);
}

TEST(Window, PassesSwapsToItsSurface) {
    CountingSurface surface;
    qvWidgetWindow window(&surface);
    window.swap_buffers();
    EXPECT_EQ(surface.swaps, 1);
}

TEST(Window, TellsAHapticContextWhereItIsAttached) {
    qvTestWindow window;
    AttachedContext context;
    window.set_haptic_context(&context);
    EXPECT_EQ(context.attached_to, &window);
    EXPECT_EQ(window.haptic_context(), &context);
    // The context is declared after the window and so destroyed first; clearing the link keeps the
    // window from holding a dangling pointer.
    window.set_haptic_context(nullptr);
    EXPECT_EQ(window.haptic_context(), nullptr);
    EXPECT_EQ(gsHapticContext::null_shape_id(), -123123);
}

TEST(Window, CountsItsLiveInstances) {
    // Counts are compared with their starting values, so windows alive elsewhere do not matter.
    const int widgets = qvWidgetWindow::ic_count();
    const int tests = qvTestWindow::ic_count();
    {
        CountingSurface surface;
        const qvWidgetWindow window(&surface);
        const qvTestWindow test;
        EXPECT_EQ(qvWidgetWindow::ic_count(), widgets + 1);
        EXPECT_EQ(qvTestWindow::ic_count(), tests + 1);
    }
    EXPECT_EQ(qvWidgetWindow::ic_count(), widgets);
    EXPECT_EQ(qvTestWindow::ic_count(), tests);
}

} // namespace
