/*
 * Checks off-screen OpenGL buffers, the sharing of display lists between their contexts, and the
 * release of lists through jxDisplist. OpenGL answers for the context that is current, so the
 * helpers make a buffer current, ask, and let it go again. A test that releases a list depends on
 * which buffer is current at that moment, so the order of those calls is part of what it checks.
 */
#include <qvs/platform/window/displist.h>
#include <qvs/platform/window/gl_window.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace {

/// A display list made in the first buffer's context, as the second one sees it.
bool list_is_shared(jxPixelBuffer& maker, jxPixelBuffer& viewer) {
    EXPECT_TRUE(maker.make_current());
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    maker.done_current();
    EXPECT_TRUE(viewer.make_current());
    const bool shared = glIsList(list);
    viewer.done_current();
    // The list is deleted through its maker, since the viewer may not know the name at all.
    EXPECT_TRUE(maker.make_current());
    glDeleteLists(list, 1);
    maker.done_current();
    return shared;
}

TEST(PixelBuffer, HasAlphaDepthAndStencilAndOneBuffer) {
    jxPixelBuffer buffer(16, 8);
    ASSERT_TRUE(buffer.ok());
    ASSERT_TRUE(buffer.make_current());
    GLint bits[4] = {};
    glGetIntegerv(GL_ALPHA_BITS, &bits[0]);
    glGetIntegerv(GL_DEPTH_BITS, &bits[1]);
    glGetIntegerv(GL_STENCIL_BITS, &bits[2]);
    GLboolean doubled = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
    EXPECT_EQ(bits[0], 8);
    EXPECT_EQ(bits[1], 24);
    EXPECT_EQ(bits[2], 8);
    EXPECT_FALSE(doubled);
    buffer.done_current();

    // Starts as a failure, so that the check below shows the constructor wrote the status.
    jxDIBStatus status = jxDIB_FAILED;
    const jxWindowDIB window(16, 8, jxDIB_DEPTH_DEFAULT, status);
    EXPECT_EQ(status, jxDIB_OK);
    EXPECT_EQ(window.actual_buffer_mode(), 0);
    EXPECT_FALSE(jxPixelBuffer(0, 8).ok());
}

TEST(PixelBuffer, SharesDisplayListsWithinAShareIdOnly) {
    jxPixelBuffer first(4, 4, 7);
    jxPixelBuffer second(4, 4, 7);
    // A share id of 0 puts the buffer in no group with the two above.
    jxPixelBuffer alone(4, 4, 0);
    EXPECT_TRUE(list_is_shared(first, second));
    EXPECT_TRUE(list_is_shared(second, first));
    EXPECT_FALSE(list_is_shared(first, alone));

    // The group lives on in the contexts that are left.
    jxPixelBuffer third(4, 4, 7);
    EXPECT_TRUE(list_is_shared(third, second));
}

/// One empty list compiled in the buffer's context.
GLuint new_list(jxPixelBuffer& buffer) {
    EXPECT_TRUE(buffer.make_current());
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEndList();
    buffer.done_current();
    return list;
}

bool is_list(jxPixelBuffer& buffer, GLuint list) {
    // Making the buffer current does more than allow the query: it is also the moment when lists
    // released earlier for its group are deleted.
    EXPECT_TRUE(buffer.make_current());
    const bool alive = glIsList(list);
    buffer.done_current();
    return alive;
}

TEST(Displist, ReleasedOutsideItsShareGroupGoesWhenTheGroupIsNextCurrent) {
    jxPixelBuffer group(4, 4, 11);
    jxPixelBuffer stranger(4, 4, 12);
    const GLuint ours = new_list(group);
    const GLuint theirs = new_list(stranger);
    ASSERT_EQ(ours, theirs); // each group counts its names from the same start

    // Released while another group is current: that group's list of the same name stays.
    auto* list = new jxDisplist({int(ours)}, 11);
    ASSERT_TRUE(stranger.make_current());
    jx_delete_displist(&list);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(glIsList(theirs));
    stranger.done_current();
    // The release above was put off, and it is the make_current inside is_list that carries it
    // out. The next line shows that the stranger's list of the same name survived even so.
    EXPECT_FALSE(is_list(group, ours));
    EXPECT_TRUE(is_list(stranger, theirs));

    // Released while the group is current: at once.
    const GLuint again = new_list(group);
    list = new jxDisplist({int(again)}, 11);
    ASSERT_TRUE(group.make_current());
    jx_delete_displist(&list);
    EXPECT_FALSE(glIsList(again));
    group.done_current();
}

TEST(CanvasWindow, ForwardsToTheApplicationsCanvasAndKeepsItsSettings) {
    jxPixelBuffer buffer(4, 4, 3);
    jxWinArgs args;
    args.white_background(1);
    args.pixel_size_mm(0.5);
    const jxWindowWX window(&buffer, 3, &args);
    // Changed after the window was built, so the value of 1 below proves that the window kept a
    // copy of its own.
    args.white_background(0);
    EXPECT_EQ(window.glc_share_id(), 3);
    ASSERT_NE(window.winargs(), nullptr);
    EXPECT_EQ(window.winargs()->white_background(), 1);
    EXPECT_EQ(window.pixel_size_in_mm(), 0.5);
    EXPECT_TRUE(window.has_context());
    EXPECT_EQ(jxWindowQt(&buffer).winargs(), nullptr);
}

} // namespace
