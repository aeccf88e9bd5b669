#pragma once

// What reading a city file came to, so that the start window can tell the
// player: whether the file held a city at all and, when it did, how much of
// it could not be read. The reader itself never complains or throws; it
// leaves this behind instead.
struct CityReadReport {
    // Why a file holds no city to play; NONE when it does.
    enum Problem {
        NONE,
        CANNOT_OPEN,        // missing, a folder, or not readable by the player
        EMPTY,              // nothing but blanks
        NOT_A_NUMBER,       // does not begin with a number
        SIZE_OUT_OF_RANGE,  // a negative size, or one above City::MAX_READABLE_GRID_SIZE
        NO_CELLS,           // size 0: a map with nothing on it to play
    };

    Problem problem = NONE;
    // Cells that could not be read and stand empty: the file ended before
    // them, or held something other than a number or an unknown building
    // number where they should be.
    int lost_cells = 0;
    // The budget, or the turn after it, could not be read; what was not read
    // is that of a new city. Reading stops there, so a lost budget means a
    // lost turn, and every cell is lost too, as the cells follow them.
    bool budget_lost = false;
    bool turn_lost = false;

    bool holds_city() const { return problem == NONE; }
    bool is_whole() const { return holds_city() && lost_cells == 0 && !turn_lost; }
};
