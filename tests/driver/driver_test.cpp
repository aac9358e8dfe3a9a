/*
 * Checks the behaviour of the plain driver, on which device drivers are built: which operations it
 * refuses and with what error, how frames and picks must be paired, and how it stores attributes.
 * Most tests call one driver that the fixture holds by reference count, then take the reported
 * errors, which also empties the list for the next step. Where internal fields matter, a probe
 * driver stands in. A small local driver shows that image transfers are made of single rows.
 */
#include "driver/probe_driver.h"
#include "support/open_library.h"

#include <qvs/driver/capability.h>
#include <qvs/driver/pick_details.h>
#include <qvs/element/annotation_attributes.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/shader_program.h>
#include <qvs/render/camera.h>
#include <qvs/shading/colour_table.h>
#include <qvs/texture/texture.h>

#include <cstddef>
#include <functional>
#include <sstream>

namespace {

class Driver : public OpenLibrary {
protected:
    HeldWindow window;
    qvDriver* driver = make();

    // Drivers are reference counted, so a reference is taken here and the destructor gives it back
    // instead of deleting the driver. The window is declared first because this function needs it
    // while the members are being initialised.
    qvDriver* make() {
        auto* made = new qvDriver(window, qvDRIVER);
        made->reference();
        return made;
    }
    ~Driver() override { driver->unreference(); }
};

TEST_F(Driver, AnswersEveryOperationWithItsErrorOrANeutralResult) {
    // A known value, so that the check at the end can see that the refused read left the buffer
    // alone.
    qvLong pixels[4] = {7, 7, 7, 7};
    // The curve and surface classes are not needed: the driver refuses them unread.
    alignas(std::max_align_t) unsigned char nowhere[256] = {};
    const auto& nurb_curve = *reinterpret_cast<const qvNurbCurve*>(nowhere);
    const auto& nurb_surf = *reinterpret_cast<const qvNurbSurf*>(nowhere);
    qvClientStructure structure;
    qvColourTable table(1, 1, 1);
    // Each row expects an exact list of errors, and an empty list means that the call is silent.
    // An image is passed on row by row: reading one of 2 by 2 reports 1900 twice, while writing
    // one of no rows reports nothing.
    const struct {
        const char* operation;
        std::function<void()> call;
        std::vector<int> errors;
    } cases[] = {
        {"nurb_curve", [&] { driver->nurb_curve(nurb_curve); }, {170}},
        {"nurb_surf", [&] { driver->nurb_surf(nurb_surf); }, {170}},
        {"render_network", [&] { driver->render_network(structure); }, {160}},
        {"execute_structure", [&] { driver->execute_structure(structure); }, {160}},
        {"make_double_buffered", [&] { driver->make_double_buffered(1); }, {2640}},
        {"read_pixels_row", [&] { driver->read_pixels_row(0, 0, pixels, 4); }, {1900}},
        {"write_pixels_row", [&] { driver->write_pixels_row(0, 0, pixels, 4); }, {1900}},
        {"read_pixels_image", [&] { driver->read_pixels_image(0, 0, pixels, 2, 2); }, {1900, 1900}},
        {"write_pixels_image", [&] { driver->write_pixels_image(0, 0, pixels, 2, 0); }, {}},
        {"read_pixel_rect",
         [&] { EXPECT_EQ(driver->read_pixel_rect(0, 0, 1, 1), nullptr); },
         {1900}},
        {"write_pixel_rect",
         [&] { EXPECT_EQ(driver->write_pixel_rect(0, 0, nullptr), 0); },
         {1900}},
        {"free_pixels", [&] { EXPECT_EQ(driver->free_pixels(nullptr), 0); }, {1900}},
        {"read_colour_table", [&] { EXPECT_EQ(driver->read_colour_table(table, 0), 0); }, {1900}},
        {"raster_position",
         [&] {
             driver->raster_position({0, 0, 0});
         },
         {1900}},
        {"bitmap", [&] { driver->bitmap(1, 1, 0, 0, 0, 0, "", 0, 0, 0); }, {1900}},
        {"picked",
         [&] {
             gsPickDetLineClip clip(giClipInside, {0, 0, 0}, {1, 1, 1}, 0, 1);
             gsPickDetZRange range(0.5, 0.1);
             intcoPageArr items;
             items.append(3);
             EXPECT_EQ(driver->picked(clip, range, items), 0);
             // A refused pick also resets what the caller passed in: the clip and range details
             // become invalid and the item list loses the 3 put into it.
             EXPECT_TRUE(clip.invalid() && range.invalid());
             EXPECT_EQ(items.size(), 0);
         },
         {450}},
        {"pick_mode outside a pick", [&] { driver->pick_mode(qvPICK_SECOND_TIME); }, {2310}},
        {"pre_view_begin outside a frame", [&] { driver->pre_view_begin(nullptr); }, {}},
        {"quiet defaults",
         [&] {
             EXPECT_EQ(driver->get_string(qvGL_VENDOR), nullptr);
             EXPECT_EQ(driver->name_set_size_limit(), -1);
             EXPECT_EQ(driver->last_pick_count(), 0);
             EXPECT_EQ(driver->draw_buffer(), qvBUFFER_FRONT);
             std::istringstream font;
             EXPECT_EQ(driver->initialise_hardware_marker_font(font), 0);
             EXPECT_EQ(driver->pixels_per_mm(), 1.0);
             driver->set_viewport();
             driver->erase({0, 0, 9, 9}, gsColour(), qvERASE_ZBUFFER);
             driver->draw_view_border({0, 0, 9, 9}, gsColour(), qvDOTTED_LINE);
             driver->erase_quad({}, {}, {}, {}, gsColour());
             driver->refine_picks(qvLINE, 1);
             driver->new_plot(qvNewPlot());
             driver->sync_attributes(qvSYNC_SHADING);
             driver->select_buffer(qvBUFFER_BACK);
             driver->swap_buffers();
             driver->map_window(1);
             driver->clear_zbuffer_on_begin(1);
         },
         {}},
    };
    for (const auto& test : cases) {
        test.call();
        // Taking the errors empties the list, so a row is not charged with those of the row
        // before.
        EXPECT_EQ(errors.take(), test.errors) << test.operation;
    }
    EXPECT_EQ(pixels[0], 7);
}

TEST_F(Driver, ReportsFrameMisuseAndCarriesOn) {
    EXPECT_EQ(driver->type(), qvDRIVER);
    EXPECT_EQ(driver->renderer(), nullptr);
    driver->begin();
    EXPECT_EQ(window->nest_depth(), 1);
    // Inside a frame the null argument is reported; the same call outside a frame is silent, as
    // the table above shows.
    driver->pre_view_begin(nullptr);
    EXPECT_EQ(errors.take(), std::vector{2830});
    // A second begin() is reported but does not nest, so a single end() is enough to close the
    // frame.
    driver->begin();
    EXPECT_EQ(errors.take(), std::vector{2040});
    EXPECT_EQ(driver->begun(), 1);
    driver->end();
    EXPECT_EQ(errors.take(), std::vector<int>{});
    EXPECT_EQ(driver->begun(), 0);
    driver->end();
    EXPECT_EQ(errors.take(), std::vector{2050});
    // The unmatched end() was reported without touching the window, whose depth stays at 0 and
    // does not fall below it.
    EXPECT_EQ(window->nest_depth(), 0);

    qvTestWindow other;
    // A frame is opened on a second window first. The driver reports this when it begins, but its
    // own frame starts all the same and has to be ended.
    ASSERT_EQ(other.begin(), 1);
    driver->begin();
    EXPECT_EQ(errors.take(), std::vector{2840});
    EXPECT_EQ(driver->begun(), 1);
    driver->end();
    other.end();
}

TEST_F(Driver, MakesTheSharedDefaultTextureAtTheFirstEnd) {
    // The fixture's driver already exists at this point, so constructing a driver does not make
    // the texture.
    EXPECT_EQ(ProbeDriver::shared_default_texture(), nullptr);
    driver->begin();
    driver->end();
    const qvTexture* texture = ProbeDriver::shared_default_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->texture_unit(), 0);
    EXPECT_EQ(texture->composition(), qvTEXTURE_COMPOSITION_DECAL);
    EXPECT_NE(texture->image(), nullptr);
}

TEST_F(Driver, PicksOnlyBetweenPickOnAndPickOff) {
    EXPECT_EQ(driver->pick_mode(), qvPICK_OFF);
    driver->pick_on();
    EXPECT_EQ(driver->pick_mode(), qvPICK_FIRST_TIME);
    // During a pick the mode cannot be set to off, since pick_off() is the way to leave. Setting
    // it to the second pass is allowed here, though outside a pick that is an error too.
    driver->pick_mode(qvPICK_OFF);
    EXPECT_EQ(errors.take(), std::vector{2320});
    driver->pick_mode(qvPICK_SECOND_TIME);
    EXPECT_EQ(driver->pick_mode(), qvPICK_SECOND_TIME);
    driver->pick_off();
    EXPECT_EQ(driver->pick_mode(), qvPICK_OFF);

    // An aperture whose type is not the device coordinate one. It gives the two answers that the
    // base class asks for and nothing more.
    struct OtherAperture : gsPickAperture {
        qvPickApertureType type() const override { return qvPickApertureType(1); }
        gsPickAperture* copy() const override { return new OtherAperture; }
    };
    driver->set_aperture(gsDCPickAperture({5, 5}, 2));
    driver->set_aperture(OtherAperture());
    // The list covers both calls above, so a single 620 also shows that the device coordinate
    // aperture was accepted.
    EXPECT_EQ(errors.take(), std::vector{620});

    // Starting from 0 shows that the call writes 1.0 to both values, even though it returns 0.
    double first = 0, second = 0;
    EXPECT_EQ(driver->z_pick_values(first, second), 0);
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 1.0);
    EXPECT_EQ(driver->max_pick_hits(), 10000);
    EXPECT_EQ(driver->two_pass_picking(), 0);
}

TEST_F(Driver, DrawsXorOnlyWhereTheDeviceCan) {
    driver->xor_mode(1);
    // The request is ignored without an error, because the plain driver has no device that can
    // draw this way.
    EXPECT_EQ(driver->is_xor(), 0);
    const gsColour entry = driver->read_colour_table_entry(42);
    EXPECT_EQ(entry.type(), qvINDEX_COLOUR);
    // The number asked for is not echoed: entry 42 comes back as index 0 with no colour in it.
    EXPECT_EQ(entry.index(), 0);
    EXPECT_EQ(entry.red() + entry.green() + entry.blue(), 0.0);
}

TEST_F(Driver, BuildsImagesFromRows) {
    struct RowDriver : qvDriver {
        using qvDriver::qvDriver;
        void write_pixels_row(int x, int y, const qvLong* pixels, int n) override {
            // The position in the buffer is noted as a distance from its start, which gives plain
            // numbers to compare. The base pointer must therefore be set before an image call.
            rows.push_back({x, y, int(pixels - base), n});
        }
        void read_pixels_row(int x, int y, qvLong* pixels, int n) override {
            rows.push_back({x, y, int(pixels - base), n});
        }
        const qvLong* base = nullptr;
        std::vector<std::array<int, 4>> rows;
    };
    RowDriver rows(window, qvDRIVER);
    qvLong image[6] = {};
    rows.base = image;
    // The image is 3 wide and 2 high, so its second row goes to y = 8 and starts at pixel 3. The
    // read below is 2 wide and 3 high, with rows starting at 0, 2 and 4; both shapes use exactly
    // the six pixels.
    rows.write_pixels_image(4, 7, image, 3, 2);
    rows.read_pixels_image(1, 2, image, 2, 3);
    EXPECT_EQ(rows.rows,
              (std::vector<std::array<int, 4>>{
                  {4, 7, 0, 3}, {4, 8, 3, 3}, {1, 2, 0, 2}, {1, 3, 2, 2}, {1, 4, 4, 2}}));
    rows.begin_write_image();
    EXPECT_EQ(rows.begun_write_image(), 1);
    rows.end_write_image();
    EXPECT_EQ(rows.begun_write_image(), 0);
}

TEST_F(Driver, SizesItsDeviceBoxInWholePixels) {
    // A default box still gives one pixel each way, so the size does not become zero.
    driver->window_size(giBox2());
    std::ostringstream dump;
    driver->print(dump, 0);
    EXPECT_NE(dump.str().find("npx_ren is 1\nnpy_ren is 1\n"), std::string::npos);
    ProbeDriver probe(window);
    // The far edge is cut to a whole number and one is added, because both end pixels count: 639.7
    // gives 639 + 1 and 479.2 gives 479 + 1.
    probe.window_size({0, 0, 639.7, 479.2});
    EXPECT_EQ(probe.npx_ren, 640);
    EXPECT_EQ(probe.npy_ren, 480);
}

TEST_F(Driver, SharesHeldAttributesAndCopiesTheApproximations) {
    ProbeDriver probe(window);
    auto* style = new qvInteriorStyle(qvINTERIOR_SOLID);
    probe.interior_style(*style);
    probe.interior_style(*style);
    // Giving the same style twice leaves one reference, so the driver does not add up references
    // to a style it already holds.
    EXPECT_EQ(style->reference_count(), 1);
    // This replaces the style and drops the driver's reference to the first one, which was its
    // last, so the pointer above must not be used any more.
    probe.interior_style(*new qvInteriorStyle(qvINTERIOR_HOLLOW));

    // This one lives on the stack, so the driver may not hold on to it. A count still at 0 shows
    // that it was copied.
    qvCurveApprox approx(qvCURVE_APPROX_DC_CHORDAL_DEV, 3.0);
    probe.curve_approx(approx);
    EXPECT_EQ(approx.reference_count(), 0);

    probe.char_height(qvACharHeight(5.0, qvA_CHAR_HEIGHT_UNITS_MM));
    // The annotation height is stored apart from the plain text height, which keeps its value of
    // 1.
    EXPECT_EQ(probe.the_height, 1.0);
    EXPECT_EQ(probe.the_a_height, 5.0);
    EXPECT_EQ(probe.the_a_height_units, qvA_CHAR_HEIGHT_UNITS_MM);
    // The test for the default direction has a tolerance: a lean of 1e-16 still counts as straight
    // up, one of 0.0001 does not.
    for (const auto& [up, is_default] :
         {std::pair{giVector2(0, 1), 1}, {giVector2(1e-16, 1), 1}, {giVector2(0.0001, 1), 0}}) {
        probe.char_upvector(qvCharUpVector(up));
        EXPECT_EQ(probe.the_upvector_is_default, is_default) << up.x;
    }
    // The annotation vector goes into a field of its own and leaves the flag for plain text at the
    // 0 of the last pass.
    probe.char_upvector(qvACharUpVector(giVector2(1, 0)));
    EXPECT_EQ(probe.the_upvector_is_default, 0);
    EXPECT_EQ(probe.the_a_upvector.x, 1.0);

    probe.the_pixels_per_mm = 3.78;
    qvTextPrecision precision;
    precision.use_data(qvTEXT_PRECISION_DATA, 0);
    precision.use_data(qvTEXT_PRECISION_BITMAP_DATA, 1);
    probe.text_precision(precision);
    EXPECT_EQ(probe.the_max_bitmap_height_pixels, 75);
}

} // namespace
