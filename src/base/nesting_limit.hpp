#pragma once

// How deep the game's texts may nest: a dialogue sequence's choices and
// conditions, and branch records within branch records. Deeper than this, a
// branch is left out and reported: reading, playing and freeing a deeper tree
// each walk it by recursion, and a file nesting thousands deep would run off
// the end of the stack.
constexpr int maxTextNesting = 64;
