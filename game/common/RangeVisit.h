// The practice range, as the shop sends the player there: the gun to try. Kept for the run
// only, never saved; -1 when the range is entered some other way (it then hands out the
// shop's choice).
#pragma once

struct RangeVisit {
    static constexpr const char* kScene = "Range";
    inline static int gun = -1;
};
