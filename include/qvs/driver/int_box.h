#pragma once

/// A rectangle of device pixels. The corners are kept as given, neither ordered nor checked.
class qvIntBox2 {
public:
    qvIntBox2(int xmin, int xmax, int ymin, int ymax)
        : the_xmin(xmin), the_xmax(xmax), the_ymin(ymin), the_ymax(ymax) {}

    int xmin() const { return the_xmin; }
    int xmax() const { return the_xmax; }
    int ymin() const { return the_ymin; }
    int ymax() const { return the_ymax; }

private:
    int the_xmin;
    int the_xmax;
    int the_ymin;
    int the_ymax;
};
