// The printing system's paper rectangle: four edges in points (1/72 inch), top and left first.
#pragma once

struct PMRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};
