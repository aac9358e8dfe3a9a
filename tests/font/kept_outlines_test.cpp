// The outline a glyph keeps, against a glyph made afresh from the same segments and asked once at
// the tolerance the kept outline says it was built at, with the same point limit.
#include <qvs/font/character.h>

#include "support/open_library.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Outline = std::vector<std::vector<giPoint3>>;

Outline points_of(const qvMultiline* outline) {
    Outline lines;
    for (int c = 0; outline && c < outline->size(); ++c) {
        const auto points = (*outline)[c].points();
        lines.emplace_back(points.begin(), points.end());
    }
    return lines;
}

/// A quarter circle of radius r about (0.5, 0.5), turned by `quarter` quarter turns.
csBezCurve3 quarter(int quarter, double r) {
    const double k = r * 0.5523;
    const auto at = [&](double x, double y) {
        for (int i = 0; i < quarter % 4; ++i)
            std::tie(x, y) = std::pair(-y, x);
        return giPoint3(0.5 + x, 0.5 + y, 0);
    };
    return {at(r, 0), at(r, k), at(k, r), at(0, r)};
}

TEST(KeptOutlines, FollowSegmentsAddedAfterTheyWereBuilt) {
    qvCharacter kept(1), fresh(1);
    const csBezCurve3 first = quarter(0, 0.5), second = quarter(1, 0.5);
    kept.add_segment(&first);
    kept.outline(qvDO_REGENERATE_CURVE, 0.01, 250);
    kept.add_segment(&second);
    fresh.add_segment(&first);
    fresh.add_segment(&second);
    EXPECT_EQ(points_of(kept.outline(qvDO_REGENERATE_CURVE, 0.01, 250)),
              points_of(fresh.outline(qvDO_REGENERATE_CURVE, 0.01, 250)));
}

/// Random tolerances, point limits, regeneration settings and segments added between requests.
TEST(KeptOutlines, MatchNewGlyphsUnderRandomRequests) {
    std::mt19937 random(34);
    for (int glyph = 0; glyph < 20; ++glyph) {
        qvCharacter kept(1);
        std::vector<csBezCurve3> segments;
        const auto add = [&] {
            segments.push_back(quarter(int(segments.size()), 0.2 + 0.1 * (random() % 4)));
            kept.add_segment(&segments.back());
        };
        add();
        for (int step = 0; step < 30; ++step) {
            if (random() % 6 == 0 && segments.size() < 4)
                add();
            const double t = std::array{1.0, 0.5, 0.3, 0.1, 0.02, 0.001}[random() % 6];
            const int limit = std::array{0, 3, 6, 250}[random() % 4];
            const auto mode = random() % 3 ? qvDO_REGENERATE_CURVE : qvDO_NOT_REGENERATE_CURVE;
            const Outline drawn = points_of(kept.outline(mode, t, limit));
            qvCharacter fresh(1);
            for (const csBezCurve3& segment : segments)
                fresh.add_segment(&segment);
            EXPECT_EQ(drawn,
                      points_of(fresh.outline(qvDO_REGENERATE_CURVE, kept.tolerance(), limit)))
                << glyph << " " << step;
        }
    }
}

} // namespace
