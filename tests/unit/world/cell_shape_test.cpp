#include "world/cell_shape.hpp"

#include <gtest/gtest.h>

namespace {

// The numbers a room file may write: 0..9 are shapes, and of them only Open
// blocks nothing; every other number blocks nothing either.
TEST(CellShapes, OnlyTheNumbersOneToNineBlockAnything)
{
    struct Case {
        long long number;
        bool shape;
        bool blocksSomewhere;
    };
    const Case cases[] = {
        {-1, false, false},
        {0, true, false},
        {1, true, true},
        {2, true, true},
        {5, true, true},
        {9, true, true},
        {10, false, false},
        {-2147483648LL, false, false},
        {4294967297LL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CellShapes::isShape(c.number), c.shape);
        if (c.number >= -2147483648LL && c.number <= 2147483647LL)
            EXPECT_EQ(CellShapes::blocksSomewhere(static_cast<int>(c.number)), c.blocksSomewhere);
    }
}

// Each shape blocks the part of the cell opposite the one it names, and the
// dividing line with it; Open and numbers that name no shape block nothing.
TEST(CellShapes, BlocksThePartOppositeTheNamedOneWithTheDividingLine)
{
    struct Case {
        CellShape shape;
        float fx, fy;
        bool blocked;
    };
    const Case cases[] = {
        {CellShape::Open, 0.99f, 0.99f, false},
        {CellShape::Solid, 0.f, 0.f, true},
        {CellShape::LeftHalf, 0.49f, 0.9f, false},
        {CellShape::LeftHalf, 0.5f, 0.1f, true},
        {CellShape::RightHalf, 0.51f, 0.1f, false},
        {CellShape::RightHalf, 0.5f, 0.9f, true},
        {CellShape::UpperHalf, 0.9f, 0.49f, false},
        {CellShape::UpperHalf, 0.1f, 0.5f, true},
        {CellShape::LowerHalf, 0.1f, 0.51f, false},
        {CellShape::LowerHalf, 0.9f, 0.5f, true},
        {CellShape::UpperLeftTriangle, 0.2f, 0.7f, false},
        {CellShape::UpperLeftTriangle, 0.25f, 0.75f, true},
        {CellShape::LowerRightTriangle, 0.5f, 0.6f, false},
        {CellShape::LowerRightTriangle, 0.5f, 0.5f, true},
        {CellShape::UpperRightTriangle, 0.6f, 0.5f, false},
        {CellShape::UpperRightTriangle, 0.3f, 0.3f, true},
        {CellShape::LowerLeftTriangle, 0.5f, 0.6f, false},
        {CellShape::LowerLeftTriangle, 0.7f, 0.7f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CellShapes::number(c.shape));
        EXPECT_EQ(CellShapes::blocks(CellShapes::number(c.shape), c.fx, c.fy), c.blocked) << c.fx << ", " << c.fy;
    }
    for (const int other : {-1, 10, 12345})
        EXPECT_FALSE(CellShapes::blocks(other, 0.5f, 0.5f)) << other;
}

}   // namespace
