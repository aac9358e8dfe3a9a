// Highlighting and hiding by name sets, when an application's element edits the filter sets in
// the middle of a walk: each primitive is tested against the sets as they are when it is drawn,
// as a renderer that kept no answer would.
#include "render/recording_driver.h"

#include <qvs/base/name_set.h>
#include <qvs/element/attributes.h>
#include <qvs/element/client_structure.h>
#include <qvs/element/line.h>
#include <qvs/element/name_set_attributes.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

/// Writes down the line colour that each line is drawn in.
class LineColours : public RecordingDriver {
public:
    using RecordingDriver::RecordingDriver;
    void draw_line(const qvLine&) override { colours.push_back(the_line_colour); }
    std::vector<gsColour> colours;
};

/// An application's attribute that adds a name to one of the renderer's filter sets.
class FilterEdit : public qvGraphicalAttribute {
public:
    FilterEdit(int set, unsigned short name, bool add) : the_set(set), the_name(name), adds(add) {}
    qvGraphicalElementType type() const override {
        return qvGraphicalElementType(int(qvAPP_ELEMENT) + 8);
    }
    void draw(qvRenderer* renderer) const override {
        qvNameSet& names = renderer->name_set(the_set);
        if (adds)
            names.add(the_name);
        else
            names.remove(the_name);
    }
    qvGraphicalElement* copy() const override { return new FilterEdit(*this); }
    qvGraphicalAttribute* default_value() const override { return new FilterEdit(0, 0, true); }
    void print(std::ostream& out) const override { out << "FilterEdit\n"; }

private:
    int are_equal(const qvGraphicalAttribute&) const override { return 1; }
    int the_set;
    unsigned short the_name;
    bool adds;
};

class Filters : public RendererTest {
protected:
    LineColours& driver = static_cast<LineColours&>(use(new LineColours(window)));
};

TEST_F(Filters, FollowAFilterSetEditedByAnElementDuringTheWalk) {
    renderer->name_set(0).add(5);
    qvClientStructure* root =
        structure({new qvAddToNameSet(qvNameSet(6)), new qvLine({0, 0, 0}, {1, 0, 0}),
                   new FilterEdit(0, 6, true), new qvLine({0, 1, 0}, {1, 1, 0})});
    renderer->render_network(root);
    ASSERT_EQ(driver.colours.size(), 2u);
    const gsColour highlight = renderer->highlight_colour();
    EXPECT_FALSE(driver.colours[0].equal(highlight, 1e-12));
    EXPECT_TRUE(driver.colours[1].equal(highlight, 1e-12));
}

/// Random networks of name-set elements, lines and filter edits: each line is drawn, hidden or
/// highlighted as a closed model of the sets says at the moment it is reached.
TEST_F(Filters, MatchAModelOfTheSetsUnderRandomEdits) {
    std::mt19937 random(38);
    const gsColour plain(0.0, 1.0, 0.0);
    for (int network = 0; network < 60; ++network) {
        for (int set = 0; set < 6; ++set)
            renderer->name_set(set).clear();
        // Both filters on from the start, so that the walk filters.
        renderer->name_set(0).add(1);
        renderer->name_set(2).add(2);
        std::set<int> sets[6] = {{1}, {}, {2}, {}, {}, {}};
        std::set<int> current;
        std::vector<int> expected; // 0 plain, 1 highlighted, per line drawn
        qvClientStructure* root = structure({new qvLineColour(plain)});
        const auto meets = [&](const std::set<int>& a, const std::set<int>& b) {
            for (const int name : a)
                if (b.count(name))
                    return true;
            return false;
        };
        for (int k = 0; k < 30; ++k) {
            const unsigned short name = 1 + random() % 4;
            switch (random() % 4) {
            case 0:
                root->add_last(new qvAddToNameSet(qvNameSet(name)));
                current.insert(name);
                break;
            case 1: {
                const int set = random() % 4;
                const bool add = random() % 2;
                root->add_last(new FilterEdit(set, name, add));
                if (add)
                    sets[set].insert(name);
                else
                    sets[set].erase(name);
                break;
            }
            default:
                root->add_last(new qvLine({0, 0, 0}, {1, 0, 0}));
                if (meets(current, sets[2]) && !meets(current, sets[3]))
                    break;
                expected.push_back(meets(current, sets[0]) && !meets(current, sets[1]));
            }
        }
        driver.colours.clear();
        renderer->render_network(root);
        ASSERT_EQ(driver.colours.size(), expected.size()) << network;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(driver.colours[i].equal(renderer->highlight_colour(), 1e-12),
                      bool(expected[i]))
                << network << " line " << i;
    }
}

} // namespace
