#pragma once

#include <glm/vec2.hpp>

// A pair of integers: a board cell (column x, row y) or a cell offset.
using Vector2Int = glm::ivec2;
