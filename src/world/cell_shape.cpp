#include "world/cell_shape.hpp"

bool CellShapes::blocks(int shape, float fx, float fy)
{
    // Each case names the walkable part: the comparisons are strict, so the
    // dividing line falls to the solid side.
    switch (static_cast<CellShape>(shape)) {
    case CellShape::Open:
        return false;
    case CellShape::Solid:
        return true;
    case CellShape::LeftHalf:
        return !(fx < 0.5f);
    case CellShape::RightHalf:
        return !(fx > 0.5f);
    case CellShape::UpperHalf:
        return !(fy < 0.5f);
    case CellShape::LowerHalf:
        return !(fy > 0.5f);
    case CellShape::UpperLeftTriangle:
        return !(fx + fy < 1.f);
    case CellShape::LowerRightTriangle:
        return !(fx + fy > 1.f);
    case CellShape::UpperRightTriangle:
        return !(fy < fx);
    case CellShape::LowerLeftTriangle:
        return !(fy > fx);
    }
    return false;
}
