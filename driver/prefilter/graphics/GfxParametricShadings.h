// The shadings whose colour is a function of a parameter: function-based (type 1, of x and y), axial
// (type 2) and radial (type 3, of t). The interpreter decides how they are painted.
#pragma once

#include "graphics/GfxShading.h"

class GfxFunctionShading : public GfxShading {
public:
    GfxFunctionShading();
    explicit GfxFunctionShading(const GfxFunctionShading* shading);
    GfxShading* copy() const override { return new GfxFunctionShading(this); }

    static GfxShading* parse(Dict* dict);
    void getColor(double x, double y, GfxColor* color) const;

    void getDomain(double* x0A, double* y0A, double* x1A, double* y1A) const
    {
        *x0A = x0;
        *y0A = y0;
        *x1A = x1;
        *y1A = y1;
    }
    const double* getMatrix() const { return matrix; }
    int getNFuncs() const { return funcs.getNFuncs(); }
    Function* getFunc(int i) const { return funcs.getFunc(i); }

private:
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    GfxShadingFunctions funcs;
};

// What axial and radial shadings share: the t domain, the functions and the extend flags.
class GfxUnivariateShading : public GfxShading {
public:
    void getColor(double t, GfxColor* color) const;

    double getDomain0() const { return t0; }
    double getDomain1() const { return t1; }
    int getExtend0() const { return extend0; }
    int getExtend1() const { return extend1; }
    int getNFuncs() const { return funcs.getNFuncs(); }
    Function* getFunc(int i) const { return funcs.getFunc(i); }

protected:
    explicit GfxUnivariateShading(int type) : GfxShading(type) {}
    explicit GfxUnivariateShading(const GfxUnivariateShading* shading);
    // Domain, Function and Extend, then init; false when a function does not build.
    bool parseParameters(Dict* dict);

    double t0 = 0, t1 = 1;
    GfxShadingFunctions funcs;
    int extend0 = 0, extend1 = 0;
};

class GfxAxialShading : public GfxUnivariateShading {
public:
    GfxAxialShading() : GfxUnivariateShading(2) {}
    explicit GfxAxialShading(const GfxAxialShading* shading);
    GfxShading* copy() const override { return new GfxAxialShading(this); }

    static GfxShading* parse(Dict* dict);

    void getCoords(double* x0A, double* y0A, double* x1A, double* y1A) const
    {
        *x0A = x0;
        *y0A = y0;
        *x1A = x1;
        *y1A = y1;
    }

private:
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class GfxRadialShading : public GfxUnivariateShading {
public:
    GfxRadialShading() : GfxUnivariateShading(3) {}
    explicit GfxRadialShading(const GfxRadialShading* shading);
    GfxShading* copy() const override { return new GfxRadialShading(this); }

    static GfxShading* parse(Dict* dict);

    void getCoords(double* x0A, double* y0A, double* r0A, double* x1A, double* y1A, double* r1A) const
    {
        *x0A = x0;
        *y0A = y0;
        *r0A = r0;
        *x1A = x1;
        *y1A = y1;
        *r1A = r1;
    }

private:
    double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
};
