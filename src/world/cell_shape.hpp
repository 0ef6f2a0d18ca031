#pragma once

// The collision shape of a cell, named by the part of it that may be occupied
// (the rest is solid). A room file writes a shape as its number, 0..9.
enum class CellShape : int {
    Open = 0,   // all of the cell
    Solid = 1,   // none of it
    LeftHalf = 2,   // fx < 0.5
    RightHalf = 3,   // fx > 0.5
    UpperHalf = 4,   // fy < 0.5
    LowerHalf = 5,   // fy > 0.5
    UpperLeftTriangle = 6,   // fx + fy < 1
    LowerRightTriangle = 7,   // fx + fy > 1
    UpperRightTriangle = 8,   // fy < fx
    LowerLeftTriangle = 9   // fy > fx
};

// The rules of the cell shapes, for the game and every tool that reads rooms.
// A shape is given as the number a room file writes: a number that names no
// shape leaves the whole cell walkable.
class CellShapes final {
public:
    static constexpr int lowest = static_cast<int>(CellShape::Open);
    static constexpr int highest = static_cast<int>(CellShape::LowerLeftTriangle);

    static constexpr int number(CellShape shape) { return static_cast<int>(shape); }
    // Does `number` name one of the shapes?
    static constexpr bool isShape(long long number) { return number >= lowest && number <= highest; }
    // Is the point (fx, fy) of a cell of this shape solid? fx and fy are the
    // point's place inside the cell (0 <= f < 1); a point on a dividing line is solid.
    static bool blocks(int shape, float fx, float fy);
    // Is some part of a cell of this shape solid?
    static constexpr bool blocksSomewhere(int shape) { return isShape(shape) && shape != number(CellShape::Open); }
};
