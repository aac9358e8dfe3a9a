// Highlighting by editing structures: what an edit inserts and replaces, that an unedit puts back
// the former elements, pixels and instance counts, and the errors of misuse.

#include "render/picking_fixture.h"

#include <qvs/base/error_codes.h>
#include <qvs/base/instance_counter.h>
#include <qvs/element/control_elements.h>
#include <qvs/element/line.h>
#include <qvs/element/line_attributes.h>
#include <qvs/element/marker_attributes.h>
#include <qvs/element/polyline_primitives.h>
#include <qvs/element/structure_store.h>
#include <qvs/element/text_attributes.h>
#include <qvs/element/text_primitives.h>
#include <qvs/platform/curve/cs_polyline.h>
#include <qvs/render/highlight.h>
#include <qvs/render/pick_path.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

/// The elements of a structure in short: "tag" for a highlight tag, "null" for a null element, the
/// colours with the red part of their colour, and the line styles with their type.
std::string shown(const qvClientStructure& structure) {
    std::string out;
    for (int i = 0; i < structure.nelements(); ++i) {
        // The space goes in front of each element but the first, so an empty structure gives an
        // empty string and no text ends in a space.
        if (!out.empty())
            out += " ";
        // A null element has no type to ask for, so it is dealt with before the reference below is
        // formed.
        if (!structure.element(i)) {
            out += "null";
            continue;
        }
        const qvGraphicalElement& element = *structure.element(i);
        // Rounds the red part to hundredths: 0.25 * 100 + 0.5 is 25.5, which is cut to 25. Green
        // and blue are left out, so pure green, pure blue and black all read 0.
        const auto colour = [&](const char* name, const gsColour& c) {
            out += name + std::to_string(int(c.red() * 100 + 0.5));
        };
        switch (element.type()) {
        case qvAPPLICATION_DATA: {
            const auto& data = static_cast<const qvApplicationData&>(element);
            // Both the owner and the sub-owner have to match. Application data with any other pair
            // reads "data", so it cannot be mistaken for a highlight tag in an expected string.
            out +=
                data.owner() == qvAPPLICATION_OWNER_QVS && data.sub_owner() == 1 ? "tag" : "data";
            break;
        }
        case qvLINE_COLOUR:
            colour("LC", static_cast<const qvLineColour&>(element).colour());
            break;
        case qvTEXT_COLOUR:
            colour("TC", static_cast<const qvTextColour&>(element).colour());
            break;
        case qvMARKER_COLOUR:
            colour("MC", static_cast<const qvMarkerColour&>(element).colour());
            break;
        case qvLINE_STYLE:
            out +=
                "LS" + std::to_string(static_cast<const qvLineStyle&>(element).line_style_type());
            break;
        case qvSTRUCTURE_CALL:
            out += "call";
            break;
        // Whatever is not named above reads "prim", attributes of other kinds included, so an
        // expected string cannot tell those elements apart.
        default:
            out += "prim";
            break;
        }
    }
    return out;
}

/// A polyline across the middle of the view at height y.
qvPolyline* across(double y) {
    // The point list is a temporary that is gone after this statement, hence utCOPY. In the
    // parallel view the line covers about 120 pixels, from column 40 to column 160 of row y + 100.
    return new qvPolyline(utCOPY, csPolyline3{{-60, y, 0}, {60, y, 0}});
}

/// The highlight colour is (1, 0, 0), shown as LC100; the line style of the renderer's highlight,
/// short dashes, is LS3.
class Highlighting : public PickingTest {
protected:
    Highlighting() { renderer->everything_pickable(1); }

    // The highlighters get a pointer to this store. As a member of the fixture it outlives the
    // handles that the test bodies keep as locals, and so the highlighters that are released with
    // them.
    qvStructureStore store{qvCLIENT, nullptr};
    const gsColour red{1, 0, 0};
};

TEST_F(Highlighting, PutsBlocksInFrontAndReplacesTheColoursAndStylesItHighlights) {
    struct Case {
        const char* name;
        // A function instead of a finished highlighter, because each case uses another constructor
        // and needs the structure that the loop builds for it.
        std::function<qvHighlightStructure*(qvStructure*)> make;
        const char* edited;
    };
    const std::string before = "LC25 LS0 TC50 MC75 prim";
    // The edited strings read from the left: first the inserted blocks, each behind its own tag,
    // then the old elements, where a replaced one has become a tag and its substitute. With colour
    // alone, "tag LC100" is put in front and LC25 turns into "tag LC100", while LS0, TC50 and MC75
    // stay. In the last case text is highlighted and markers are not, so TC50 is replaced and MC75
    // is kept.
    const Case cases[] = {
        {"colour alone",
         [&](qvStructure* s) {
             return new qvHighlightStructure(&store, renderer.get(), s, red, 0, 0);
         },
         "tag LC100 tag LC100 LS0 TC50 MC75 prim"},
        {"colour of text and markers",
         [&](qvStructure* s) {
             return new qvHighlightStructure(&store, renderer.get(), s, red, 1, 1);
         },
         "tag LC100 TC100 MC100 tag LC100 LS0 tag TC100 tag MC100 prim"},
        {"line style alone",
         [&](qvStructure* s) {
             return new qvHighlightStructure(&store, renderer.get(), s, qvDOTTED_LINE);
         },
         "tag LS1 LC25 tag LS1 TC50 MC75 prim"},
        {"the renderer's highlight",
         [&](qvStructure* s) { return new qvHighlightStructure(&store, renderer.get(), s, 1, 0); },
         "tag LC100 TC100 tag LS3 tag LC100 tag LS3 tag TC100 MC75 prim"},
    };
    for (const Case& c : cases) {
        qvClientStructure* s =
            structure({new qvLineColour(0.25, 0, 0), new qvLineStyle(qvSOLID_LINE),
                       new qvTextColour(0.5, 0, 0), new qvMarkerColour(0.75, 0, 0), across(0)});
        ASSERT_EQ(shown(*s), before);
        const qvHandle<qvHighlightStructure> highlighter(c.make(s));
        highlighter->edit();
        EXPECT_EQ(shown(*s), c.edited) << c.name;
        highlighter->unedit();
        // The same text as before shows that the replaced elements are back in their places and
        // that no tag or block is left.
        EXPECT_EQ(shown(*s), before) << c.name;
    }
}

/// Where the picture of a renderer differs from another taken before.
class Picture {
public:
    // Copies the pixels out of the driver, so a picture keeps what was on the screen at that
    // moment and later drawing does not change it.
    explicit Picture(qvRenderer& renderer) {
        qvDriver* driver = renderer.driver(-1);
        // One value for each pixel, row after row: pixel (x, y) is at y * 200 + x. The size is
        // that of the fixture's view, which makes any two pictures comparable index by index.
        the_pixels.resize(200 * 200);
        for (int y = 0; y < 200; ++y)
            driver->read_pixels_row(0, y, &the_pixels[std::size_t(y) * 200], 200);
    }
    // Counts the pixels that differ at all, not by how much.
    int differences(const Picture& other) const {
        int count = 0;
        for (std::size_t i = 0; i < the_pixels.size(); ++i)
            count += the_pixels[i] != other.the_pixels[i];
        return count;
    }
    int count(qvLong pixel) const { return int(std::ranges::count(the_pixels, pixel)); }

private:
    std::vector<qvLong> the_pixels;
};

/// A renderer that draws into an image of the fixture's size.
class HighlightedPictures : public Highlighting {
protected:
    // The screen gets a camera of its own, apart from the fixture's, but the same view, so world
    // (x, y) falls on the same pixel in both renderers.
    HighlightedPictures() { aim(*screen, new qvCamera(1, 0)); }

    Picture draw(qvStructure* root) {
        // Without the erase, pixels of an earlier drawing would stay and be counted in this
        // picture.
        screen->erase(qvERASE_ZBUFFER);
        screen->render_network(root);
        return Picture(*screen);
    }

    // The window has to be declared before the renderer that is built on it: members are made in
    // this order and destroyed in the reverse one, so the renderer goes first.
    HeldWindow screen_window;
    qvHandle<qvRenderer> screen{new qvRenderer(screen_window, qvIMAGE_DRIVER)};
};

// Red is in the lowest byte of a pixel value, so the highlight colour (1, 0, 0) reads 0x0000FF and
// pure green reads 0x00FF00.
constexpr qvLong red_pixel = 0x0000FF;

TEST_F(HighlightedPictures, ANetworkWithSharedAndEmptyStructuresIsEditedOnceAndRestored) {
    // S is called from A and from B, and E is empty.
    qvClientStructure* shared = structure({new qvLineColour(0, 0, 1), across(-20)});
    qvClientStructure* empty = structure({});
    qvClientStructure* a =
        structure({new qvLineColour(0, 1, 0), new qvStructureCall(shared), across(0)});
    qvClientStructure* b =
        structure({new qvStructureCall(shared), across(20), new qvStructureCall(empty)});
    qvClientStructure* root =
        structure({new qvLineColour(1, 1, 1), new qvStructureCall(a), new qvStructureCall(b),
                   new qvStructureCall(empty), across(40)});
    // The later loop compares by index, so the strings in before have to be filled in the order of
    // this list.
    const std::vector<qvClientStructure*> all = {root, a, b, shared, empty};
    std::vector<std::string> before;
    for (const qvClientStructure* s : all)
        before.push_back(shown(*s));

    const Picture plain = draw(root);
    // The lines are blue, green and white. With no red pixel to begin with, each red one found
    // later comes from the highlight.
    EXPECT_EQ(plain.count(red_pixel), 0);
    // Both counts are taken before there is a highlighter and compared after the inner block has
    // released it, so a tag or a structure that outlives it shows up as a difference.
    const int tags = qv_instance_counts[qv_counter_index("qvApplicationData")];
    const int structures = qvClientStructure::ic_count();
    {
        const qvHandle<qvHighlightStructure> highlighter(
            new qvHighlightStructure(&store, renderer.get(), root, red, 0, 0));
        highlighter->edit();
        // Each structure once, the empty one not at all, and no tag before the calls that lead
        // to them.
        EXPECT_EQ(shown(*root), "tag LC100 tag LC100 tag call tag call call prim");
        EXPECT_EQ(shown(*a), "tag LC100 tag LC100 tag call prim");
        // The root reaches A before B, so S has already been edited by the time that B calls it.
        // That is why this call has no tag, while the one in A has.
        EXPECT_EQ(shown(*b), "tag LC100 call prim call");
        EXPECT_EQ(shown(*shared), "tag LC100 tag LC100 prim");
        EXPECT_EQ(shown(*empty), "");

        // Every line is red now, and only lines were drawn before.
        const Picture highlighted = draw(root);
        // The lines lie in four rows, at y = -20, 0, 20 and 40. Each is about 120 pixels long, so
        // together they pass 400 even if a few end pixels are not drawn.
        EXPECT_GT(highlighted.count(red_pixel), 4 * 100);
        // Each red pixel differs from the plain picture, which had none. Equal numbers therefore
        // mean that nothing but those pixels changed.
        EXPECT_EQ(highlighted.differences(plain), highlighted.count(red_pixel));

        highlighter->unedit();
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(shown(*all[i]), before[i]) << i;
        EXPECT_EQ(draw(root).differences(plain), 0);
    }
    EXPECT_EQ(qv_instance_counts[qv_counter_index("qvApplicationData")], tags);
    EXPECT_EQ(qvClientStructure::ic_count(), structures);
    EXPECT_EQ(qvHighlightStructure::ic_count(), 0);
}

TEST_F(Highlighting, ReportsMisuseAndUndoesWhatItStillCan) {
    qvClientStructure* s =
        structure({new qvLineColour(0.25, 0, 0), new qvLineStyle(qvDOTTED_LINE), across(0)});
    const qvHandle<qvHighlightStructure> highlighter(
        new qvHighlightStructure(&store, renderer.get(), s, qvSOLID_LINE, red, 0, 0));
    // Nothing has been edited yet, so this call reports an error and changes nothing.
    highlighter->unedit();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_NOT_EDITED});
    highlighter->edit();
    // The second edit is refused. The string checked below holds one set of blocks, not two.
    highlighter->edit();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_EDITED_TWICE});
    ASSERT_EQ(shown(*s), "tag LC100 tag LS0 tag LC100 tag LS0 prim");

    // The tag of the replaced colour taken out: that record fails, the later ones still find
    // their tags.
    s->position(4);
    // Position 4, counted from 0, is the third tag, the one ahead of the substitute for LC25.
    // Without it that LC100 can no longer be recognised: it stays and LC25 does not come back. The
    // blocks in front still go and LS1 is restored, which gives "LC100 LS1 prim".
    s->remove();
    highlighter->unedit();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT});
    EXPECT_EQ(shown(*s), "LC100 LS1 prim");

    // A call taken out after its structure was edited.
    qvClientStructure* called = structure({new qvLineColour(0.25, 0, 0), across(0)});
    qvClientStructure* root = structure({new qvStructureCall(called), across(10)});
    const qvHandle<qvHighlightStructure> calls(
        new qvHighlightStructure(&store, renderer.get(), root, red, 0, 0));
    calls->edit();
    ASSERT_EQ(shown(*root), "tag LC100 tag call prim");
    root->position(3);
    // Position 3 is the call itself, and its tag at position 2 stays behind. The unedit reports
    // the loss once, removes that tag and the front block, and leaves the primitive that now
    // follows the tag.
    root->remove();
    calls->unedit();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT});
    EXPECT_EQ(shown(*root), "prim");
}

TEST_F(Highlighting, UndoesNoMoreThanItsOwnElementsWhereTheApplicationTookSomeOut) {
    struct Case {
        const char* name;
        std::vector<qvGraphicalElement*> elements;
        std::function<qvHighlightPickPath*(qvPickPath*)> make;
        qvHighlightMode mode;
        const char* edited;
        // A position in the edited structure, counted from 0 with the tags. In the first case 3 is
        // the second LC100, which leaves "tag LC100 tag prim": the last tag has to go without
        // taking the primitive with it. LC25 is not put back then, so the result is "prim" alone.
        int taken_out;
        const char* restored;
    };
    const auto in_red = [&](qvPickPath* path) {
        return new qvHighlightPickPath(&store, renderer.get(), path, red, 0, 0);
    };
    // Each time the element after a tag is gone, so that what follows the tag is the
    // application's: the primitive, or nothing at all.
    const Case cases[] = {
        {"a replaced colour",
         {new qvLineColour(0.25, 0, 0), across(0)},
         in_red,
         qvHIGHLIGHT_STRUCTURE,
         "tag LC100 tag LC100 prim",
         3,
         "prim"},
        {"a replaced colour at the end",
         {across(0), new qvLineColour(0.25, 0, 0)},
         in_red,
         qvHIGHLIGHT_STRUCTURE,
         "tag LC100 prim tag LC100",
         4,
         "prim"},
        {"the style block's style",
         {across(0)},
         [&](qvPickPath* path) {
             // The style is given together with the colour so that a second block stands behind
             // the first. The element taken out is then LS0, at position 3.
             return new qvHighlightPickPath(&store, renderer.get(), path, qvSOLID_LINE, red, 0, 0);
         },
         qvHIGHLIGHT_STRUCTURE,
         "tag LC100 tag LS0 prim",
         3,
         "prim"},
        {"the opening block's colour",
         {new qvLineColour(0.25, 0, 0), across(0)},
         in_red,
         qvHIGHLIGHT_PRIMITIVE,
         "LC25 tag LC100 prim tag LC25 LS0",
         2,
         "LC25 prim"},
    };
    for (const Case& c : cases) {
        qvClientStructure* s = structure({});
        for (qvGraphicalElement* element : c.elements)
            s->add_last(element);
        qvPickStatus status = qvNO_PICK;
        // Each case has a line through world (0, 0), so this pick finds it. It has to come before
        // the edit, because the path tells where the primitive is in the unedited structure.
        qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
        ASSERT_NE(path.get(), nullptr) << c.name;
        const qvHandle<qvHighlightPickPath> highlighter(c.make(path.get()));
        highlighter->edit(c.mode);
        ASSERT_EQ(shown(*s), c.edited) << c.name;
        s->position(c.taken_out);
        s->remove();
        highlighter->unedit();
        EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_EDIT_LIST_CORRUPT}) << c.name;
        EXPECT_EQ(shown(*s), c.restored) << c.name;
    }
}

TEST_F(Highlighting, UndoesAnEditLeftInPlaceWhenItGoes) {
    qvClientStructure* s = structure({new qvLineColour(0.25, 0, 0), across(0)});
    auto* highlighter = new qvHighlightStructure(&store, renderer.get(), s, red, 0, 0);
    // The reference is taken by hand instead of through a handle, so that the test decides when
    // the last one goes.
    highlighter->reference();
    highlighter->edit();
    // This drops the only reference while the edit is still in place. The highlighter reports that
    // and undoes the edit as it goes, so it must not be used after this line.
    highlighter->unreference();
    EXPECT_EQ(errors.take(), std::vector<int>{qvERR_HIGHLIGHT_STILL_EDITED});
    EXPECT_EQ(shown(*s), "LC25 prim");
}

TEST_F(Highlighting, HighlightsAPickedPrimitiveBetweenTwoBlocks) {
    struct Case {
        std::vector<qvGraphicalElement*> elements;
        int position;
        const char* edited;
    };
    // The closing block brings back the colour and style in force at the primitive.
    for (const Case& c :
         {Case{{new qvLineColour(0.25, 0, 0), new qvLineStyle(qvDOTTED_LINE), across(0)},
               2,
               "LC25 LS1 tag LC100 LS3 prim tag LC25 LS1"},
          Case{{across(0), new qvLineColour(0.25, 0, 0), across(30)},
               0,
               "tag LC100 LS3 prim tag LC0 LS0 LC25 prim"}}) {
        // In the first case LC25 and LS1 come before the primitive, so the closing block repeats
        // them. In the second the colour follows the primitive, so the closing block has the
        // defaults LC0 and LS0. The line at y = 30 is seen 30 pixels from the aperture's middle
        // and is not picked.
        qvClientStructure* s = structure({});
        for (qvGraphicalElement* element : c.elements)
            s->add_last(element);
        const std::string before = shown(*s);
        qvPickStatus status = qvNO_PICK;
        qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
        ASSERT_EQ(path->element(0).pos(), c.position);
        // No colour or style is given, so the renderer's own highlight is used. In primitive mode
        // its colour and style share one tag.
        const qvHandle<qvHighlightPickPath> highlighter(
            new qvHighlightPickPath(&store, renderer.get(), path.get(), 0, 0));
        highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
        EXPECT_EQ(shown(*s), c.edited);
        highlighter->unedit();
        EXPECT_EQ(shown(*s), before);
    }
}

TEST_F(Highlighting, ColoursTextAndMarkersByTheLineColourUnlessTheyAreHighlighted) {
    struct Case {
        qvGraphicalElement* primitive;
        int text, markers;
        const char* edited;
    };
    for (const Case& c :
         {Case{new qvMarkers({0, 0, 0}), 1, 0, "tag LC100 prim tag LC0 LS0"},
          Case{new qvMarkers({0, 0, 0}), 0, 1, "tag MC100 prim tag MC0 LS0"},
          Case{new qvText2D(giPoint2(-1, -1), "HI"), 0, 1, "tag LC100 prim tag LC0 LS0"},
          Case{new qvText2D(giPoint2(-1, -1), "HI"), 1, 0, "tag TC100 prim tag TC0 LS0"}}) {
        // The closing block resets the same kind of colour that the opening one set. Markers with
        // only the text flag get LC100 and then LC0, and with the marker flag MC100 and then MC0.
        // The style LS0 is added each time, though the opening block sets none.
        qvClientStructure* s = structure({c.primitive});
        qvPickStatus status = qvNO_PICK;
        qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
        ASSERT_NE(path.get(), nullptr);
        const qvHandle<qvHighlightPickPath> highlighter(
            new qvHighlightPickPath(&store, renderer.get(), path.get(), red, c.text, c.markers));
        highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
        EXPECT_EQ(shown(*s), c.edited);
        highlighter->unedit();
        EXPECT_EQ(shown(*s), "prim");
    }
}

TEST_F(HighlightedPictures, DrawsThePickedPartAgainAtOnce) {
    qvClientStructure* leaf = structure({across(0), across(30)});
    qvClientStructure* root = structure({new qvLineColour(0, 1, 0), new qvStructureCall(leaf)});
    // The base fixture has done this for its own renderer only, and the pick below goes through
    // the screen.
    screen->everything_pickable(1);
    qvPickStatus status = qvNO_PICK;
    qvHandle<qvPickPath> path(screen->pick_one(root, qvPICK_FIRST, around(0, 0), &status));
    // One level for the call in the root and one for the line in the leaf.
    ASSERT_EQ(path->num_elements(), 2);
    const qvHandle<qvHighlightPickPath> highlighter(
        new qvHighlightPickPath(&store, screen.get(), path.get(), red, 0, 0));

    // The primitive alone, in the colour in force along the path, then highlighted.
    const auto drawn = [&] {
        screen->erase(qvERASE_ZBUFFER);
        highlighter->render_elements();
        return Picture(*screen);
    };
    const Picture plain = drawn();
    const int green = plain.count(0x00FF00);
    // One line gives about 120 green pixels. The bounds allow for its ends but not for the second
    // line of the leaf, which would double the number.
    EXPECT_GT(green, 100);
    EXPECT_LT(green, 130);
    highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
    const Picture highlighted = drawn();
    // As many red pixels as there were green ones: the same line has been drawn again, and nothing
    // more.
    EXPECT_EQ(highlighted.count(red_pixel), green);
    EXPECT_EQ(highlighted.count(0x00FF00), 0);
    highlighter->unedit();
    EXPECT_EQ(drawn().differences(plain), 0);

    // In structure mode, both lines of the leaf.
    highlighter->edit(qvHIGHLIGHT_STRUCTURE);
    // The second line is as long as the first, so the number doubles. The same highlighter may be
    // edited again, in another mode, once it has been unedited.
    EXPECT_EQ(drawn().count(red_pixel), 2 * green);
    highlighter->unedit();
}

TEST_F(Highlighting, AHighlighterWithoutAPathReportsItAtEveryCall) {
    const qvHandle<qvHighlightPickPath> highlighter(
        new qvHighlightPickPath(&store, renderer.get(), nullptr, qvDOTTED_LINE));
    highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
    highlighter->unedit();
    highlighter->render_elements();
    // The constructor reports the null path as well, which makes four errors with the three calls.
    // The parentheses matter: braces would make a list of the two numbers.
    EXPECT_EQ(errors.take(), std::vector<int>(4, qvERR_HIGHLIGHT_NULL_PICK_PATH));
}

TEST_F(Highlighting, StepsOverNullElementsAndLeavesThemWhereTheyWere) {
    qvGraphicalElement* const none = nullptr;
    struct Case {
        std::vector<qvGraphicalElement*> elements;
        const char* edited;
    };
    for (const Case& c :
         {Case{{new qvLineColour(0.25, 0, 0), none, across(0)}, "tag LC100 tag LC100 null prim"},
          Case{{none, new qvLineColour(0.25, 0, 0), across(0)}, "tag LC100 null tag LC100 prim"}}) {
        qvClientStructure* s = structure({});
        for (qvGraphicalElement* element : c.elements)
            s->add_last(element);
        const std::string before = shown(*s);
        const qvHandle<qvHighlightStructure> highlighter(
            new qvHighlightStructure(&store, renderer.get(), s, red, 0, 0));
        highlighter->edit();
        EXPECT_EQ(shown(*s), c.edited) << before;
        highlighter->unedit();
        EXPECT_EQ(shown(*s), before);

        // The same through the structure that a pick found.
        qvPickStatus status = qvNO_PICK;
        // The structure is back in its first state here, so the position in the path counts the
        // null element but no tags.
        qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
        ASSERT_TRUE(path) << before;
        const qvHandle<qvHighlightPickPath> picked(
            new qvHighlightPickPath(&store, renderer.get(), path.get(), red, 0, 0));
        // The structure calls no other, so highlighting the structure of the picked path gives the
        // same string as highlighting from the root did.
        picked->edit(qvHIGHLIGHT_STRUCTURE);
        EXPECT_EQ(shown(*s), c.edited) << before;
        picked->unedit();
        EXPECT_EQ(shown(*s), before);
        EXPECT_EQ(errors.take(), std::vector<int>{}) << before;
    }
}

TEST_F(Highlighting, APickedPrimitiveTakenOutOrNulledSinceThePickIsLeftAlone) {
    for (const bool nulled : {false, true}) {
        qvClientStructure* s = structure({new qvLineColour(0.25, 0, 0), across(0)});
        qvPickStatus status = qvNO_PICK;
        qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
        ASSERT_TRUE(path);
        s->position(1);
        if (nulled) {
            // The mode belongs to the structure and lasts until it is changed. It is set back to
            // insert so that the highlighter's own edits would not overwrite elements.
            s->edit_mode(qvREPLACE);
            s->add(static_cast<qvGraphicalElement*>(nullptr));
            s->edit_mode(qvINSERT);
        } else {
            s->remove();
        }
        // Taken after the change, as "LC25 null" or "LC25". The path still points to position 1,
        // where the line was.
        const std::string before = shown(*s);
        const qvHandle<qvHighlightPickPath> highlighter(
            new qvHighlightPickPath(&store, renderer.get(), path.get(), red, 0, 0));
        // With no primitive at that place no block is inserted, so the unedit has nothing to take
        // out, and neither call reports an error.
        highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
        EXPECT_EQ(shown(*s), before);
        highlighter->unedit();
        EXPECT_EQ(shown(*s), before);
        EXPECT_EQ(errors.take(), std::vector<int>{}) << before;
    }
}

TEST_F(Highlighting, ThePrimitiveBlocksCloseWithTheColourInForceAfterANullElement) {
    // Both the replay of the path and the closing block see the colour set after the null.
    qvClientStructure* s = structure({});
    s->add_last(static_cast<qvGraphicalElement*>(nullptr));
    s->add_last(new qvLineColour(0.25, 0, 0));
    s->add_last(across(0));
    s->add_last(across(30));
    qvPickStatus status = qvNO_PICK;
    qvHandle<qvPickPath> path(renderer->pick_one(s, qvPICK_FIRST, around(0, 0), &status));
    ASSERT_TRUE(path);
    // Null elements count as positions: the null is at 0, the colour at 1 and the picked line at
    // 2.
    ASSERT_EQ(path->element(0).pos(), 2);
    renderer->begin();
    // Replays what comes before the primitive along the path. The colour is read from the stack
    // before end() closes what begin() opened.
    renderer->accumulate_state(path.get(), qvACCUMULATE_TO_PRIMITIVE);
    const auto* in_force =
        static_cast<const qvLineColour*>(renderer->get_from_stack(qvLINE_COLOUR));
    ASSERT_TRUE(in_force);
    EXPECT_DOUBLE_EQ(in_force->colour().red(), 0.25);
    renderer->end();

    const qvHandle<qvHighlightPickPath> highlighter(
        new qvHighlightPickPath(&store, renderer.get(), path.get(), 0, 0));
    highlighter->edit(qvHIGHLIGHT_PRIMITIVE);
    // LC25 in the closing block is the colour set behind the null, and LS0 is the default style.
    // The line at y = 30 follows that block, so it keeps the look it had before the edit.
    EXPECT_EQ(shown(*s), "null LC25 tag LC100 LS3 prim tag LC25 LS0 prim");
    highlighter->unedit();
    EXPECT_EQ(shown(*s), "null LC25 prim prim");
}

} // namespace
