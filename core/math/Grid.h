#pragma once
// Steps between the cells of a character grid, as the scene's grid builders walk them. Directions
// 0 to 7 go round the eight neighbours: 0 is one column left, 2 one row down (+1 row), 4 one
// column right, 6 one row up.
#include <cstdint>

// Moves (row, column) one cell in the direction; other directions leave the cell unchanged.
void GridStep(int32_t& row, int32_t& column, int32_t direction);
// The character of the neighbouring cell when it lies inside the grid, else the default.
char GridNeighbour(const char* const* rows, int32_t rowCount, int32_t columnCount, int32_t row, int32_t column,
                   int32_t direction, char fallback);
