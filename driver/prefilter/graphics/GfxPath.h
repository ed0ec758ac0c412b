// The path being built by the path operators: subpaths and a pending moveto.
//
// A moveto only records its point; the first segment after it starts the subpath. A segment after a
// close without a new moveto goes on in the closed subpath.
#pragma once

class GfxSubpath;

class GfxPath {
public:
    static constexpr int growth = 16;

    GfxPath();
    // Copies the n subpaths into an array of the given capacity.
    GfxPath(int justMoved, double firstX, double firstY, GfxSubpath** subpaths, int n, int size);
    ~GfxPath();
    GfxPath(const GfxPath&) = delete;
    GfxPath& operator=(const GfxPath&) = delete;

    GfxPath* copy() const;

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void close();

    int isCurPt() const { return n > 0 || justMoved; }
    int isPath() const { return n > 0; }
    int getNumSubpaths() const { return n; }
    int getSize() const { return size; }
    GfxSubpath* getSubpath(int i) const { return subpaths[i]; }
    int getJustMoved() const { return justMoved; }
    double getFirstX() const { return firstX; }
    double getFirstY() const { return firstY; }

private:
    // Starts a subpath at the pending moveto point, if there is one.
    void startPending();

    int justMoved = 0;
    double firstX = 0;
    double firstY = 0;
    GfxSubpath** subpaths;
    int n = 0;
    int size = growth;
};
