/*
 * Checks the mix-row tables against expectations written out by hand: which rows each source and
 * variant pair makes editable, hidden or read-only, which sources change faces at all, the default
 * 0, 50 or 100 levels each position type routes to the sixteen rows, and the focus ring that maps
 * edit ids to row numbers and steps through them. FaceCases and RouteCases are plain data kept
 * apart from the production tables, so any drift shows up as a mismatch. Each failure message
 * names the source, variant, row or type involved. Sources, rows, types and ids outside the tables
 * are checked to fall back to read-only, all-zero levels or 0.
 */
#include "model/mix_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One expected row of faces. Rows in editable must come back Editable and rows in hidden Hidden.
// Every other row from 1 to MixRowCount must come back ReadOnly.
struct FaceCase {
    int source;
    int variant;
    std::set<int> editable;
    std::set<int> hidden;
};

// Written from the product's faces-by-source table, row by row.
const FaceCase FaceCases[] = {
    {0, 2, {13, 14}, {}},
    {4, 3, {13, 14}, {}},
    {1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
    {2, 2, {15, 16}, {}},
    {5, 3, {15, 16}, {}},
    {3, 2, {11, 12}, {}},
    {0, 1, {13, 14}, {11, 12}},
    {4, 0, {13, 14}, {11, 12}},
    {1, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {11, 12}},
    {2, 1, {15, 16}, {11, 12}},
    {5, 7, {15, 16}, {11, 12}},
    {3, 1, {7, 8, 9, 10}, {11, 12}},
};

TEST(MixTables, FacesFollowSourceAndVariant)
{
    // The variant changes the faces even for the same source. For example, source 1 variant 2
    // edits rows 1 to 10, while variant 1 edits only rows 1 to 8 and hides rows 11 and 12.
    for (const FaceCase& c : FaceCases) {
        // Every source listed in FaceCases must report that it changes faces, whatever its
        // variant.
        EXPECT_TRUE(MixSourceChangesFaces(c.source));
        for (int row = 1; row <= MixRowCount; ++row) {
            MixRowFace want = MixRowFace::ReadOnly;
            if (c.editable.count(row)) want = MixRowFace::Editable;
            // Hidden is tested after editable, so a row listed in both sets would be expected
            // Hidden. No case lists a row in both.
            if (c.hidden.count(row)) want = MixRowFace::Hidden;
            EXPECT_EQ(MixRowFaceFor(c.source, c.variant, row), want)
                << "source " << c.source << " variant " << c.variant << " row " << row;
        }
    }
}

TEST(MixTables, SourcesAndRowsOutsideTheTableEditNothing)
{
    // These sources lie on both sides of the 0 to 5 used in FaceCases. Here every row is expected
    // read-only at variant 2, the variant that gives the widest editing in the table.
    for (int source : {-1, 6, 7, 254, 255}) {
        EXPECT_FALSE(MixSourceChangesFaces(source));
        for (int row = 1; row <= MixRowCount; ++row)
            EXPECT_EQ(MixRowFaceFor(source, 2, row), MixRowFace::ReadOnly) << source;
    }
    // Source 1 at variant 2 edits rows 1 to 10, so these rows show that only in-range row numbers
    // ever take a face.
    for (int row : {-1, 0, 17, 1000})
        EXPECT_EQ(MixRowFaceFor(1, 2, row), MixRowFace::ReadOnly) << row;
}

// Sixteen characters per position type: '.' 0, 'h' 50, 'F' 100. Written from the product's
// default-routing tables, independently of the code's side/rear reading.
std::string Levels(const MixLevels& levels)
{
    std::string s;
    // Any level other than 0, 50 or 100 prints as '?', so an unexpected value fails the string
    // comparison instead of blending in.
    for (auto v : levels) s += v == 0 ? '.' : v == 50 ? 'h' : v == 100 ? 'F' : '?';
    return s;
}

// Covers the position types first to last inclusive, with a single type when the two are equal.
// Every type in the range must give the same two patterns.
struct RouteCase {
    int first;
    int last;
    const char* inUse;    // variants 2 and 3
    const char* dormant;  // any other variant
};

//                                   row 1234567890123456
const RouteCase RouteCases[] = {
    {0, 0, "................", "................"},
    {1, 6, "F.........F.F.F.", "F.....F.....F.F."},
    {7, 12, ".F.........F.F.F", ".F.....F.....F.F"},
    {13, 15, "..F.......F.F.F.", "..F.....F...F.F."},
    {16, 18, "...F.......F.F.F", "...F.....F...F.F"},
    {19, 21, "hh........hhhhhh", "hh....hh....hhhh"},
    {22, 22, "F.........F.F.F.", "F.....F.....F.F."},
    {23, 23, ".F.........F.F.F", ".F.....F.....F.F"},
    {24, 24, "FF........FFFFFF", "FF....FF....FFFF"},
    {-1, -1, "................", "................"},
    {25, 25, "................", "................"},
    {255, 255, "................", "................"},
};

TEST(MixTables, DefaultRoutingByPositionType)
{
    for (const RouteCase& c : RouteCases) {
        // Take type 19, for example. Variants 2 and 3 put 50 on rows 1, 2 and 11 to 16, while
        // variants 0 and 1 put it on rows 1, 2, 7, 8 and 13 to 16.
        for (int t = c.first; t <= c.last; ++t) {
            EXPECT_EQ(Levels(DefaultMixLevels(2, t)), c.inUse) << "type " << t;
            EXPECT_EQ(Levels(DefaultMixLevels(3, t)), c.inUse) << "type " << t;
            EXPECT_EQ(Levels(DefaultMixLevels(1, t)), c.dormant) << "type " << t;
            EXPECT_EQ(Levels(DefaultMixLevels(0, t)), c.dormant) << "type " << t;
        }
    }
}

TEST(MixTables, FocusRingWalksRowOrderAndWraps)
{
    // The edit ids in row order, so index i belongs to row i + 1. The first ten step by 2 and the
    // last six by 4, which leaves gaps that the invalid ids below fall into.
    const int order[] = {2818, 2820, 2822, 2824, 2826, 2828, 2830, 2832,
                         2834, 2836, 2860, 2864, 2868, 2872, 2876, 2880};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(MixRowOfEdit(order[i]), i + 1);
        // (i + 1) % 16 wraps the last id (row 16) forward to the first.
        EXPECT_EQ(NextMixRowEdit(order[i]), order[(i + 1) % 16]);
        // (i + 15) % 16 is i − 1 taken modulo 16, so for i = 0 the previous id is order[15], 2880.
        EXPECT_EQ(PreviousMixRowEdit(order[i]), order[(i + 15) % 16]);
    }
    // These ids fall in the gaps between ring entries or outside it. Each one maps to row 0 and
    // has no neighbour in either direction.
    for (int id : {0, 2819, 2838, 2912, 2881, 3000}) {
        EXPECT_EQ(MixRowOfEdit(id), 0) << id;
        EXPECT_EQ(NextMixRowEdit(id), 0) << id;
        EXPECT_EQ(PreviousMixRowEdit(id), 0) << id;
    }
}

}  // namespace
