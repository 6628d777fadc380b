// The rectangle calls: intersection, union, offset, emptiness and point tests, with the
// all-zero rectangle that an empty intersection or union gives.
#include <gtest/gtest.h>

#include "tests/win32/conformance/recorder.h"

namespace conformance {
namespace {

// RECT has no equality operator, so all four edges are compared one by one.
bool same(const RECT& first, const RECT& second) {
    return first.left == second.left && first.top == second.top && first.right == second.right &&
           first.bottom == second.bottom;
}

std::string text_of(const RECT& rect) {
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "}";
}

// The result that an empty intersection or an empty union writes.
constexpr RECT zero{0, 0, 0, 0};

// One pair of inputs with the expected return and rectangle of both IntersectRect and UnionRect.
struct PairCase {
    const char* what;
    RECT first;
    RECT second;
    BOOL intersects;
    RECT intersection;
    BOOL has_union;
    RECT union_rect;
};

// Touching edges do not intersect because right is exclusive. Empty or inverted inputs are left
// out of the union. In the negative case the intersection takes the larger left and top, (-5,
// -10), and the smaller right and bottom, (0, -5).
TEST(Rectangles, IntersectionIsTheSharedAreaUnionTheBoxAroundTheNonEmpty) {
    const PairCase cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}, TRUE, {0, 0, 20, 20}},
        {"one inside the other",
         {0, 0, 10, 10},
         {2, 3, 4, 5},
         TRUE,
         {2, 3, 4, 5},
         TRUE,
         {0, 0, 10, 10}},
        {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, zero, TRUE, {0, 0, 30, 30}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, zero, TRUE, {0, 0, 20, 10}},
        {"first empty", {5, 5, 5, 9}, {0, 0, 10, 10}, FALSE, zero, TRUE, {0, 0, 10, 10}},
        {"second inverted", {0, 0, 10, 10}, {8, 8, 2, 2}, FALSE, zero, TRUE, {0, 0, 10, 10}},
        {"both empty", {3, 3, 3, 3}, {7, 9, 1, 1}, FALSE, zero, FALSE, zero},
        {"negative coordinates",
         {-10, -10, 0, 0},
         {-5, -20, 5, -5},
         TRUE,
         {-5, -10, 0, -5},
         TRUE,
         {-10, -20, 5, 0}},
    };
    for (const PairCase& c : cases) {
        // Filled with non-zero values, so a failing call is seen to write zero instead of leaving
        // the rectangle as it was.
        RECT result{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&result, &c.first, &c.second), c.intersects) << c.what;
        EXPECT_TRUE(same(result, c.intersection)) << c.what << ": intersection " << text_of(result);
        result = RECT{1, 2, 3, 4};
        EXPECT_EQ(UnionRect(&result, &c.first, &c.second), c.has_union) << c.what;
        EXPECT_TRUE(same(result, c.union_rect)) << c.what << ": union " << text_of(result);
    }
}

TEST(Rectangles, ResultMayBeOneOfTheInputs) {
    RECT rect{0, 0, 10, 10};
    const RECT other{5, 5, 20, 20};
    // The output aliases the first input. The union then grows the new {5, 5, 10, 10} with {5, 5,
    // 20, 20} into {5, 5, 20, 20}.
    EXPECT_TRUE(IntersectRect(&rect, &rect, &other));
    EXPECT_TRUE(same(rect, RECT{5, 5, 10, 10})) << text_of(rect);
    EXPECT_TRUE(UnionRect(&rect, &rect, &other));
    EXPECT_TRUE(same(rect, RECT{5, 5, 20, 20})) << text_of(rect);
}

TEST(Rectangles, OffsetMovesNoAreaIsEmptyAndOnlyLeftAndTopEdgesAreInside) {
    RECT rect{1, 2, 11, 22};
    // dx is added to left and right, and dy to top and bottom: {1 - 5, 2 + 3, 11 - 5, 22 + 3} =
    // {-4, 5, 6, 25}.
    EXPECT_TRUE(OffsetRect(&rect, -5, 3));
    EXPECT_TRUE(same(rect, RECT{-4, 5, 6, 25})) << text_of(rect);

    // A rectangle is empty when its width or height is zero or negative, including the inverted
    // {10, 10, 5, 20}.
    const RECT empties[] = {{0, 0, 0, 0}, {5, 5, 5, 10}, {5, 5, 10, 5}, {10, 10, 5, 20}};
    for (const RECT& empty : empties)
        EXPECT_TRUE(IsRectEmpty(&empty)) << text_of(empty);
    const RECT one_pixel{5, 5, 6, 6};
    EXPECT_FALSE(IsRectEmpty(&one_pixel));

    // The left and top edges are inside, the right and bottom edges outside.
    const RECT area{10, 20, 30, 40};
    EXPECT_TRUE(PtInRect(&area, POINT{10, 20}));
    EXPECT_TRUE(PtInRect(&area, POINT{29, 39}));
    EXPECT_FALSE(PtInRect(&area, POINT{30, 25}));
    EXPECT_FALSE(PtInRect(&area, POINT{15, 40}));
    EXPECT_FALSE(PtInRect(&area, POINT{9, 25}));
    // (6, 6) is the exclusive corner of the one-pixel rectangle, so only (5, 5) is inside.
    EXPECT_FALSE(PtInRect(&one_pixel, POINT{6, 6}));
}

TEST(Rectangles, MissingRectanglesFail) {
    const RECT rect{0, 0, 10, 10};
    EXPECT_FALSE(IntersectRect(nullptr, &rect, &rect));
    EXPECT_FALSE(UnionRect(nullptr, &rect, &rect));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    // A missing rectangle counts as empty, while every other call reports failure.
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

} // namespace
} // namespace conformance
