// One subpath of the current path: points in user space, with curve flags for Bézier control points.
#pragma once

class GfxSubpath {
public:
    // Arrays grow by this many points, never by doubling.
    static constexpr int growth = 16;

    // One on-curve point; not closed.
    GfxSubpath(double x, double y);
    explicit GfxSubpath(const GfxSubpath* other);
    ~GfxSubpath();
    GfxSubpath(const GfxSubpath&) = delete;
    GfxSubpath& operator=(const GfxSubpath&) = delete;

    GfxSubpath* copy() const { return new GfxSubpath(this); }

    void lineTo(double x, double y);
    // Two control points and the end point.
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // Adds the first point again when the last one differs from it (NaN counts as different).
    void close();

    int getNumPoints() const { return n; }
    int getSize() const { return size; }
    double getX(int i) const { return x[i]; }
    double getY(int i) const { return y[i]; }
    int getCurve(int i) const { return curve[i]; }
    double getLastX() const { return x[n - 1]; }
    double getLastY() const { return y[n - 1]; }
    int isClosed() const { return closed; }

private:
    void grow();

    double* x;
    double* y;
    int* curve;
    int n;
    int size;
    int closed;
};
