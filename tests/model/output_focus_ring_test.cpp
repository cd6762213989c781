// The output editor's keyboard ring as a pure function: single moves with the band they mark, and
// whole walks that must come back to where they started, visiting every edit of the mode once.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/output_focus_ring.h"

namespace {

struct Case {
    bool graphic;
    int id;
    int dir;  // FocusLeft, FocusRight, or 0 for the Enter (next) message
    int next;
    int band;
    int graph;
    bool clear;
};

TEST(OutputFocusRing, SingleMoves) {
    const bool G = true, P = false;
    const Case cases[] = {
        // Parametric Enter walks band by band.
        {P, 5010, 0, 5211, 11, GraphKeep, false},
        {P, 5210, 0, 4510, 10, GraphKeep, false},
        {P, 4510, 0, 5010, 10, GraphKeep, false},
        {P, 5030, 0, 2817, -1, GraphKeep, false},
        {P, 2817, 0, 0, -1, GraphKeep, false},
        {P, 2807, 0, 0, -1, GraphKeep, false},
        {P, 1005, 0, 2827, -1, GraphKeep, true},
        // Row ends wrap into the next row, with band 0 or 30 marked.
        {P, 5230, FocusRight, 4500, 0, GraphKeep, false},
        {P, 4530, FocusRight, 5000, 0, GraphKeep, false},
        {P, 4500, FocusLeft, 5230, 30, GraphKeep, false},
        {P, 5000, FocusLeft, 4530, 30, GraphKeep, false},
        {P, 5200, FocusLeft, 2827, -1, GraphKeep, false},
        {P, 2827, FocusRight, 5200, -1, GraphKeep, false},
        {P, 4512, FocusRight, 4513, 13, GraphKeep, false},
        {P, 5215, FocusLeft, 5214, 14, GraphKeep, false},
        // Graphic mode keeps to the gain row.
        {G, 2827, FocusRight, 5000, -1, GraphKeep, false},
        {G, 5030, FocusRight, 2817, -1, GraphKeep, false},
        {G, 5000, FocusLeft, 2827, -1, GraphKeep, false},
        {G, 5007, FocusRight, 5008, 8, GraphKeep, false},
        // The crossover edits highlight their filter on the graph.
        {P, 1004, FocusRight, 1005, -1, 32, false},
        {P, 1005, FocusLeft, 1004, -1, 31, false},
        {P, 1004, FocusLeft, LevelPanelEditId, -1, GraphKeep, true},
        {P, 2817, FocusRight, LevelPanelEditId, -1, GraphKeep, false},
        {P, 2817, FocusLeft, 5030, 30, GraphKeep, false},
        // The hidden edits have places too.
        {P, 4002, FocusRight, 1004, -1, 31, false},
        {G, 4002, FocusLeft, 5030, 30, GraphKeep, false},
        {P, 4010, FocusLeft, 1005, -1, 32, false},
        {P, 4012, FocusRight, 5200, 0, GraphKeep, false},
        {G, 4012, FocusRight, 5000, 0, GraphKeep, false},
        // The editor's way into the band rows.
        {G, 4999, FocusRight, 5000, 0, GraphKeep, false},
        {P, 5199, FocusRight, 5200, 0, GraphKeep, false},
        {G, 5199, FocusRight, 0, -1, GraphKeep, false},
        // Anything else moves nothing.
        {P, 5010, 38, 0, -1, GraphKeep, false},
        {P, 1234, FocusRight, 0, -1, GraphKeep, false},
        {G, 5210, FocusRight, 0, -1, GraphKeep, false},
    };
    for (const Case& c : cases) {
        const FocusMove m = c.dir == 0 ? FocusNext(c.id, c.graphic) : FocusStep(c.id, c.dir, c.graphic);
        const std::string at = std::string(c.graphic ? "graphic " : "parametric ") + std::to_string(c.id) + " dir " +
                               std::to_string(c.dir);
        EXPECT_EQ(m.next, c.next) << at;
        EXPECT_EQ(m.markedBand, c.band) << at;
        EXPECT_EQ(m.graph, c.graph) << at;
        EXPECT_EQ(m.clearMarks, c.clear) << at;
    }
}

// Walks from the level-panel edit until it comes back; every edit of the mode once.
std::vector<int> Walk(bool graphic, int dir) {
    std::vector<int> seen{LevelPanelEditId};
    int id = LevelPanelEditId;
    for (int i = 0; i < 200; ++i) {
        id = FocusStep(id, dir, graphic).next;
        if (id == LevelPanelEditId || id == 0) break;
        seen.push_back(id);
    }
    EXPECT_EQ(id, LevelPanelEditId) << "the ring does not close";
    return seen;
}

TEST(OutputFocusRing, BothRingsCloseOverEveryEditOnce) {
    for (bool graphic : {false, true}) {
        for (int dir : {FocusRight, FocusLeft}) {
            const std::vector<int> ring = Walk(graphic, dir);
            const std::set<int> unique(ring.begin(), ring.end());
            EXPECT_EQ(unique.size(), ring.size()) << "an edit is visited twice";
            // level panel, 1004, 1005, 2827, the band rows, 2817
            EXPECT_EQ(ring.size(), graphic ? 3u + 31u + 1u + 1u : 3u + 93u + 1u + 1u);
            for (int i = 0; i <= 30; ++i) {
                EXPECT_EQ(unique.count(5000 + i), 1u) << i;
                EXPECT_EQ(unique.count(5200 + i), graphic ? 0u : 1u) << i;
                EXPECT_EQ(unique.count(4500 + i), graphic ? 0u : 1u) << i;
            }
        }
    }
}

TEST(OutputFocusRing, LeftUndoesRight) {
    for (bool graphic : {false, true}) {
        const std::vector<int> right = Walk(graphic, FocusRight);
        for (std::size_t i = 0; i < right.size(); ++i) {
            const int next = FocusStep(right[i], FocusRight, graphic).next;
            EXPECT_EQ(FocusStep(next, FocusLeft, graphic).next, right[i]) << right[i];
        }
    }
}

TEST(OutputFocusRing, EnterWalksEveryBandInParametricMode) {
    int id = 5200;
    std::vector<int> order;
    while (id != 2817 && order.size() < 200) {
        order.push_back(id);
        id = FocusNext(id, false).next;
    }
    ASSERT_EQ(order.size(), 93u);
    for (int band = 0; band <= 30; ++band) {
        EXPECT_EQ(order[std::size_t(3 * band)], 5200 + band);
        EXPECT_EQ(order[std::size_t(3 * band + 1)], 4500 + band);
        EXPECT_EQ(order[std::size_t(3 * band + 2)], 5000 + band);
    }
}

}  // namespace
