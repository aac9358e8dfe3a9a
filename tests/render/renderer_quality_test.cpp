/*
 * Draws small structures through a driver that can do conics and triangle blocks in hardware, and
 * checks which routine it has chosen at each point. Probe elements placed between attributes run a
 * callback during the walk, which appends the current driver's two routines to the fixture's
 * vector through a file-level pointer. Tests then compare that sequence with the expected one, and
 * read the driver directly for its state outside a walk. Other tests cover the renderer's default
 * draw quality, records looked up by driver index, and erasing.
 */
#include "render/recording_driver.h"

#include <qvs/element/application_primitive.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/draw_quality.h>
#include <qvs/element/shading_attributes.h>
#include <qvs/render/attribute_pipeline.h>

#include <vector>

namespace {

/// The routines that the current driver had chosen when a probe was drawn.
struct Routines {
    ProbeDriver::Routine conic;
    ProbeDriver::Routine blocks;
    bool operator==(const Routines&) const = default;
};

// Found by argument-dependent lookup when GoogleTest prints a failed comparison, so it has to stay
// in the namespace of Routines.
std::ostream& operator<<(std::ostream& out, const Routines& r) {
    return out << "conic " << r.conic << " blocks " << r.blocks;
}

// The callback is a plain function and its probe carries null data, so this pointer is its only
// way to the running test's vector. It is null outside a fixture's lifetime and is dereferenced
// unchecked, so probes may be drawn only while a fixture lives.
std::vector<Routines>* the_seen = nullptr;

void see_routines(qvRenderer* renderer, const qvAppCallbackPrimitive*) {
    // The cast is unchecked: a ProbeDriver must be the current driver whenever a probe is drawn,
    // which the fixture's constructor arranges by selecting its own.
    const auto& driver = static_cast<const ProbeDriver&>(*renderer->driver(-1));
    the_seen->push_back({driver.the_conic_curve_routine, driver.the_triangle_block_routine});
}

constexpr ProbeDriver::Routine soft = ProbeDriver::soft, hard = ProbeDriver::hard,
                               wire = ProbeDriver::wire;

/// A renderer whose current driver can draw conics and triangle blocks on the device, though its
/// defaults draw both in software.
class RendererQuality : public RendererTest {
protected:
    RendererQuality() {
        the_seen = &seen;
        const int index = renderer->add_driver(&driver, nullptr);
        EXPECT_EQ(renderer->select_driver(index), 1);
    }
    ~RendererQuality() override { the_seen = nullptr; }

    static qvGraphicalElement* probe() {
        return new qvAppCallbackPrimitive(see_routines, nullptr, nullptr);
    }
    // Sets the conic item alone, so the triangle block choice of an outer level still shows
    // through. The same holds the other way round for blocks().
    static qvDrawQuality* conics(qvHardwareConicCurve how) {
        auto* quality = new qvDrawQuality;
        quality->hardware_conic_curve(how);
        return quality;
    }
    static qvDrawQuality* blocks(qvTriangleBlockRendering how) {
        auto* quality = new qvDrawQuality;
        quality->triangle_block_rendering(how);
        return quality;
    }
    // Reads the driver without drawing, so it adds nothing to the recorded sequence.
    Routines now() const {
        return {driver.the_conic_curve_routine, driver.the_triangle_block_routine};
    }

    ProbeDriver& driver = *new ProbeDriver(
        window, {{qvHAS_HARDWARE_CONIC_CURVE, 1}, {qvHAS_HARDWARE_TRIANGLE_BLOCK_RENDERING, 1}},
        qvGL_DRIVER);
    std::vector<Routines> seen;
};

TEST_F(RendererQuality, AnAttributeHoldsForItsStructureAndWhatItCalls) {
    // The inner level sets one item; leaving it restores that item and keeps the outer one.
    qvClientStructure* inner = structure({blocks(qvDRAW_TRIANGLE_BLOCK), probe()});
    qvClientStructure* root = structure({probe(), conics(qvUSE_HARDWARE_CONIC_CURVE), probe(),
                                         new qvStructureCall(inner), probe()});
    const Routines at_start = now();
    EXPECT_EQ(at_start, (Routines{soft, hard}));
    for (int frame = 0; frame < 2; ++frame) {
        seen.clear();
        renderer->render_network(root);
        // The outer conic setting turns soft, hard into hard, hard; the called structure changes
        // only the blocks, giving hard, wire; on return the blocks go back to hard while the conic
        // stays hard. The second frame must repeat this exactly, so nothing may leak from the
        // first.
        EXPECT_EQ(seen,
                  (std::vector<Routines>{{soft, hard}, {hard, hard}, {hard, wire}, {hard, hard}}))
            << frame;
        EXPECT_EQ(now(), at_start) << "the frame's own settings come back with depth 0";
    }
}

TEST_F(RendererQuality, ALockedDrawQualityIsPassedOver) {
    qvClientStructure* inner = structure({conics(qvUSE_HARDWARE_CONIC_CURVE), probe()});
    qvClientStructure* root =
        structure({new qvLockAttribute(qvDRAW_QUALITY), new qvStructureCall(inner)});
    renderer->render_network(root);
    // The lock stands in the calling structure yet still blocks the conic setting inside the
    // called one, so the probe sees the starting routines.
    EXPECT_EQ(seen, (std::vector<Routines>{{soft, hard}}));
}

TEST_F(RendererQuality, TheCacheEntriesOutliveThePopsThatReleaseThem) {
    // Two calls at the same depth record and then drop the same entry of depth 2.
    qvClientStructure* inner = structure({blocks(qvUSE_SOFTWARE_TRIANGLE_BLOCK), probe()});
    qvClientStructure* root =
        structure({new qvStructureCall(inner), probe(), new qvStructureCall(inner), probe()});
    renderer->render_network(root);
    // Counted after one full frame, when the entries for these depths already exist; counting
    // earlier would include their creation.
    const int live = qvDrawQuality::ic_count();
    seen.clear();
    renderer->render_network(root);
    EXPECT_EQ(seen,
              (std::vector<Routines>{{soft, soft}, {soft, hard}, {soft, soft}, {soft, hard}}));
    EXPECT_EQ(qvDrawQuality::ic_count(), live) << "later frames make no new entries";
}

TEST_F(RendererQuality, TheDefaultReachesTheDriverAtOnceAndAtEveryBegin) {
    qvDrawQuality quality;
    quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
    renderer->set_pipeline_draw_quality(quality);
    const qvDrawQuality* held_default = renderer->get_pipeline_draw_quality();
    ASSERT_NE(held_default, nullptr);
    EXPECT_NE(held_default, &quality) << "the renderer keeps a copy";
    EXPECT_TRUE(held_default->equal(quality));
    // The new default is in force with no frame begun. It sets only the conic item, so the blocks
    // keep their hard routine.
    EXPECT_EQ(now(), (Routines{hard, hard}));

    renderer->begin();
    EXPECT_EQ(now(), (Routines{hard, hard}));
    // Depth 0 records the driver's complete record, not the default's one setting.
    const auto* recorded = static_cast<const qvDrawQuality*>(
        qvRendererUtestAcc::get_from_stack(*renderer, qvDRAW_QUALITY));
    ASSERT_NE(recorded, nullptr);
    qvDrawQuality complete;
    complete.set(driver.draw_quality());
    EXPECT_TRUE(recorded->equal(complete));
    EXPECT_FALSE(recorded->equal(quality));
    renderer->end();

    qvClientStructure* root = structure({conics(qvUSE_SOFTWARE_CONIC_CURVE), probe()});
    renderer->render_network(root);
    // An attribute in the structure overrides the default during the frame, and the default's hard
    // conic returns afterwards.
    EXPECT_EQ(seen, (std::vector<Routines>{{soft, hard}}));
    EXPECT_EQ(now(), (Routines{hard, hard}));
}

TEST_F(RendererQuality, ARefusedDefaultIsFreedAndChangesNothing) {
    const qvDrawQuality* before = renderer->get_pipeline_draw_quality();
    qvDrawQuality quality;
    quality.hardware_conic_curve(qvUSE_HARDWARE_CONIC_CURVE);
    renderer->begin();
    // Taken after begin() and after the local object is made, so a difference can come only from
    // the refused call.
    const int live = qvDrawQuality::ic_count();
    renderer->set_pipeline_draw_quality(quality);
    EXPECT_EQ(errors.take(), (std::vector<int>{qvERR_SET_CONTEXT_WHILE_BEGUN}));
    EXPECT_EQ(qvDrawQuality::ic_count(), live) << "the refused copy is gone";
    EXPECT_EQ(renderer->get_pipeline_draw_quality(), before);
    EXPECT_EQ(now(), (Routines{soft, hard}));
    renderer->end();
}

TEST_F(RendererQuality, ReadsTheRecordOfADriverByIndex) {
    const gsDrawQuality& current = driver.draw_quality();
    const gsDrawQuality& first = renderer->driver(0)->draw_quality();
    // The cases below compare addresses, which tell the two drivers apart only if their records
    // are distinct objects.
    ASSERT_NE(&current, &first);
    struct Case {
        int index;
        const gsDrawQuality* record;
        std::vector<int> errors;
    } cases[] = {
        {-1, &current, {}},
        {0, &first, {}},
        {renderer->current_driver_index(), &current, {}},
        {renderer->ndrivers(), &current, {qvERR_DRIVER_INDEX_INVALID}},
        {qvRB_DRIVER_INDEX, &first, {qvERR_DRAW_QUALITY_NO_DRIVER}},
    };
    // An index one past the last falls back to the current driver's record, while the rubber band
    // index with no driver there falls back to driver 0's; each reports its own error.
    for (const Case& test : cases) {
        EXPECT_EQ(&renderer->draw_quality(test.index), test.record) << test.index;
        EXPECT_EQ(errors.take(), test.errors) << test.index;
    }
}

TEST_F(RendererQuality, ErasingTheZbufferFirstHandsTheDriverTheDefaults) {
    // The driver has drifted from the defaults since it last took them.
    const qvHandle<qvDrawQuality> hardware(conics(qvUSE_HARDWARE_CONIC_CURVE));
    const qvHandle<qvDrawQuality> software(conics(qvUSE_SOFTWARE_CONIC_CURVE));
    const qvHandle<qvZbufferFlag> zbuffer(new qvZbufferFlag(1));
    renderer->set_pipeline_draw_quality(*hardware);
    renderer->set_in_pipeline_context(zbuffer.get());
    // These two calls go straight to the driver and leave the renderer's defaults at hardware
    // conics and flag 1, so the two sides now disagree.
    driver.draw_quality(software.get());
    driver.zbuffer_flag(qvZbufferFlag(0));

    // Erasing without the z-buffer must leave the disagreement alone; only the second erase brings
    // back the hard conic and flag 1.
    renderer->erase(qvDO_NOT_ERASE_ZBUFFER);
    EXPECT_EQ(now().conic, soft);
    EXPECT_EQ(driver.zbuffer_flag(), 0);
    renderer->erase(qvERASE_ZBUFFER);
    EXPECT_EQ(now().conic, hard);
    EXPECT_EQ(driver.zbuffer_flag(), 1);
}

} // namespace
