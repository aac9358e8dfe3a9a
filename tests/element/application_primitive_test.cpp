/*
 * Checks primitives that an application draws itself, either through callbacks or by deriving a
 * class, and how a point cloud's copy treats its vertex buffer. A callback primitive carries an
 * opaque user data pointer; the draw callback here turns it back into a record of what it was
 * given, which the test then reads. Copying differs between the kinds: a callback primitive
 * answers itself, while a point cloud makes a new object that the caller must delete.
 */
#include <qvs/element/application_primitive.h>
#include <qvs/element/point_cloud.h>
#include <qvs/platform/geometry/xform.h>
#include <qvs/platform/window/vbo.h>

#include "support/open_library.h"
#include "support/printed.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using ApplicationPrimitives = OpenLibrary;

struct Calls {
    int draws = 0;
    qvRenderer* renderer = nullptr;
    const qvAppCallbackPrimitive* primitive = nullptr;
};

void record_draw(qvRenderer* renderer, const qvAppCallbackPrimitive* primitive) {
    // The cast holds only for a primitive built with a Calls object as its user data; one built
    // with other data may be printed but not drawn.
    Calls& calls = *static_cast<Calls*>(primitive->get_user_data());
    ++calls.draws;
    calls.renderer = renderer;
    calls.primitive = primitive;
}

giBox3 unit_box(const qvAppCallbackPrimitive*) {
    return {0, 0, 0, 1, 1, 1};
}

/// Another kind of application primitive.
class Sphere : public qvApplicationPrimitive {
public:
    void draw(qvRenderer*) const override {}
    giBox3 bounding_box() const override { return {-1, -1, -1, 1, 1, 1}; }
};

TEST_F(ApplicationPrimitives, CallTheApplicationToDrawAndBound) {
    Calls calls;
    const qvAppCallbackPrimitive primitive(record_draw, unit_box, &calls);
    // This address is only stored and compared, never used as a renderer, so any distinct non-null
    // pointer will do.
    qvRenderer* const renderer = reinterpret_cast<qvRenderer*>(&calls);
    primitive.draw(renderer);
    EXPECT_EQ(calls.draws, 1);
    EXPECT_EQ(calls.renderer, renderer);
    EXPECT_EQ(calls.primitive, &primitive);
    EXPECT_EQ(primitive.bounding_box(), giBox3(0, 0, 0, 1, 1, 1));
    const giXform3 shift(giXformTranslate, 1, 2, 3);
    EXPECT_EQ(primitive.bounding_box_with_xform(shift), giBox3(1, 2, 3, 2, 3, 4));

    // With null callbacks drawing does nothing and the box is empty.
    const qvAppCallbackPrimitive without(nullptr, nullptr, nullptr);
    without.draw(renderer);
    EXPECT_TRUE(without.bounding_box().empty());
    EXPECT_TRUE(without.bounding_box_with_xform(shift).empty()) << "an empty box stays empty";
}

TEST_F(ApplicationPrimitives, AreSharedRatherThanCopied) {
    qvAppCallbackPrimitive* const primitive =
        new qvAppCallbackPrimitive(nullptr, unit_box, nullptr);
    // One object is handed out twice, so the instance count stays at 1 and there is a single
    // delete.
    EXPECT_EQ(primitive->copy(), primitive);
    EXPECT_EQ(primitive->type(), qvAPPLICATION_PRIMITIVE);
    EXPECT_EQ(primitive->prim_type(), qvAPPLICATION_PRIMITIVE_TYPE);
    EXPECT_EQ(primitive->class_name(), "qvApplicationPrimitive");
    EXPECT_EQ(qvApplicationPrimitive::ic_count(), 1);
    delete primitive;
}

TEST_F(ApplicationPrimitives, TellTheirKindsApart) {
    const qvAppCallbackPrimitive callback(nullptr, nullptr, nullptr);
    const Sphere sphere;
    const qvApplicationPrimitive* as_base = &callback;
    EXPECT_EQ(qvAppCallbackPrimitive::ut_dynamic_cast(as_base), &callback);
    // The cast goes by the object's real type: a sphere shares only the base class, so it gives
    // null, as does a null pointer.
    EXPECT_EQ(qvAppCallbackPrimitive::ut_dynamic_cast(&sphere), nullptr);
    EXPECT_EQ(qvAppCallbackPrimitive::ut_dynamic_cast(nullptr), nullptr);
    EXPECT_TRUE(callback.ut_is_kind_of(qvApplicationPrimitive::ut_static_type()));
    EXPECT_TRUE(callback.ut_is_kind_of(qvAppCallbackPrimitive::ut_static_type()));
    EXPECT_FALSE(sphere.ut_is_kind_of(qvAppCallbackPrimitive::ut_static_type()));
    EXPECT_TRUE(sphere.ut_is_kind_of(qvGraphicalElement::ut_static_type()));
}

TEST_F(ApplicationPrimitives, PrintTheirCallbacks) {
    int data = 0;
    const qvAppCallbackPrimitive primitive(record_draw, unit_box, &data);
    // The addresses can differ from run to run, so the text is built here. Functions are cast to a
    // void pointer because a stream would print a bare function pointer as a bool.
    std::ostringstream expected;
    expected << "qvAppCallbackPrimitive {\nqvApplicationPrimitive { \nqvBase {\n"
             << "  reference count is 0\n}\n}\nBounding Box = (0, 0, 0)-(1, 1, 1)\n"
             << "Draw Callback Func: " << reinterpret_cast<const void*>(record_draw) << '\n'
             << "BBox Callback Func: " << reinterpret_cast<const void*>(unit_box) << '\n'
             << "User Data: " << static_cast<const void*>(&data) << "\n}\n";
    EXPECT_EQ(printed(primitive), expected.str());
    EXPECT_EQ(printed(Sphere()),
              "qvApplicationPrimitive { \nqvBase {\n  reference count is 0\n}\n}\n");
}

/// Stores a vertex buffer as the OpenGL driver does.
class DrawnCloud : public qvPointCloud {
public:
    using qvPointCloud::qvPointCloud;
    using qvPointCloud::vbo;
};

TEST_F(ApplicationPrimitives, PointCloudCopiesLeaveTheVertexBufferBehind) {
    DrawnCloud cloud{gsPrf<gsPointCloudAcc>()};
    // The cloud releases its buffer set when it goes.
    auto* buffer = new jxVBO(1, 0, 0, nullptr);
    cloud.vbo(buffer);
    EXPECT_EQ(cloud.vbo(), buffer);

    const std::unique_ptr<qvPointCloud> copy(static_cast<qvPointCloud*>(cloud.copy()));
    EXPECT_EQ(copy->vbo(), nullptr);
    EXPECT_EQ(copy->acc().pointer(), cloud.acc().pointer());
    EXPECT_EQ(copy->type(), qvPOINT_CLOUD);
    EXPECT_EQ(copy->prim_type(), qvSURF_PRIMITIVE);
    // Original and copy are both alive, unlike the shared primitives above.
    EXPECT_EQ(qvPointCloud::ic_count(), 2);
    EXPECT_EQ(printed(*copy), "");
}

} // namespace
