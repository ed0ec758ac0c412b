// An output device that writes every call it gets as one line of text; tests compare the lines, or find
// them, and the interpreter's fuzz target draws into it.
#pragma once

#include "devices/PDFOut.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxPath.h"
#include "graphics/GfxState.h"
#include "graphics/GfxSubpath.h"
#include "pdf/GString.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

inline std::string numbers(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%g", out.empty() ? "" : " ", v);
        out += text;
    }
    return out;
}

class RecordingDevice : public PDFOut {
public:
    bool upsideDown() override { return false; }
    bool useDrawChar() override { return drawChars; }
    bool interpretType3Chars() override { return type3; }
    bool needNonText() override { return nonText; }

    void startPage(int page, GfxState*) override { log("startPage " + std::to_string(page)); }
    void endPage() override { log("endPage"); }
    void saveState(GfxState*) override { log("saveState"); }
    void restoreState(GfxState*) override { log("restoreState"); }
    void updateCTM(GfxState*, double a, double b, double c, double d, double e, double f) override
    {
        log("updateCTM " + numbers({a, b, c, d, e, f}));
    }
    void updateLineDash(GfxState*) override { log("updateLineDash"); }
    void updateFlatness(GfxState* s) override { log("updateFlatness " + std::to_string(s->getFlatness())); }
    void updateLineJoin(GfxState*) override { log("updateLineJoin"); }
    void updateLineCap(GfxState*) override { log("updateLineCap"); }
    void updateMiterLimit(GfxState*) override { log("updateMiterLimit"); }
    void updateLineWidth(GfxState* s) override { log("updateLineWidth " + numbers({s->getLineWidth()})); }
    void updateFillColor(GfxState* s) override { log("updateFillColor " + color(s->getFillColorSpace(), s->getFillColor())); }
    void updateStrokeColor(GfxState* s) override
    {
        log("updateStrokeColor " + color(s->getStrokeColorSpace(), s->getStrokeColor()));
    }
    void updateFillOpacity(GfxState* s) override { log("updateFillOpacity " + numbers({s->getFillOpacity()})); }
    void updateStrokeOpacity(GfxState* s) override { log("updateStrokeOpacity " + numbers({s->getStrokeOpacity()})); }
    void updateBlendMode(GfxState* s) override { log("updateBlendMode " + std::to_string(s->getBlendMode())); }
    void beginTransparencyGroup(GfxState*) override { log("beginTransparencyGroup"); }
    void endTransparencyGroup(GfxState*) override { log("endTransparencyGroup"); }
    void updateFont(GfxState*) override { log("updateFont"); }
    void updateTextMat(GfxState*) override { log("updateTextMat"); }
    void updateCharSpace(GfxState*) override { log("updateCharSpace"); }
    void updateRender(GfxState* s) override { log("updateRender " + std::to_string(s->getRender())); }
    void updateRise(GfxState*) override { log("updateRise"); }
    void updateWordSpace(GfxState*) override { log("updateWordSpace"); }
    void updateHorizScaling(GfxState*) override { log("updateHorizScaling"); }
    void updateTextPos(GfxState* s) override { log("updateTextPos " + numbers({s->getCurX(), s->getCurY()})); }
    void updateTextShift(GfxState* s, double shift) override
    {
        log("updateTextShift " + numbers({shift, s->getCurX(), s->getCurY()}));
    }
    void stroke(GfxState* s) override { log("stroke " + path(s)); }
    void fill(GfxState* s) override { log("fill " + path(s)); }
    void eoFill(GfxState* s) override { log("eoFill " + path(s)); }
    void clip(GfxState* s) override { log("clip " + lastClip(s)); }
    void eoClip(GfxState* s) override { log("eoClip " + lastClip(s)); }
    void beginString(GfxState*, GString* s) override { log("beginString " + std::string(s->getCString())); }
    void endString(GfxState*) override { log("endString"); }
    void drawChar(GfxState*, double x, double y, double dx, double dy, double, double, unsigned code, const unsigned*,
        int) override
    {
        log("drawChar " + numbers({x, y, dx, dy, double(code)}));
    }
    int drawString(GfxState* s, GString* text) override
    {
        log("drawString " + std::string(text->getCString()) + " render " + std::to_string(s->getRender()) + " at "
            + numbers({s->getCurX(), s->getCurY()}));
        return drawStringStatus;
    }
    bool beginType3Char(GfxState* s, unsigned code, const unsigned*, int) override
    {
        const double* m = s->getCTM();
        log("beginType3Char " + std::to_string(code) + " ctm " + numbers({m[0], m[1], m[2], m[3], m[4], m[5]}));
        return false;
    }
    void endType3Char(GfxState*) override { log("endType3Char"); }
    void drawImageMask(GfxState* s, Object* x, PDFStream* str, int w, int h, bool invert, bool inl) override
    {
        log("drawImageMask " + std::to_string(w) + "x" + std::to_string(h) + " invert " + std::to_string(invert));
        PDFOut::drawImageMask(s, x, str, w, h, invert, inl);
    }
    void drawImage(GfxState*, Object*, PDFStream*, int w, int h, GfxImageColorMap* map, int* maskColors, bool,
        int kind) override
    {
        log("drawImage " + std::to_string(w) + "x" + std::to_string(h) + " mode "
            + std::to_string(map->getColorSpace()->getMode()) + " comps " + std::to_string(map->getNumPixelComps())
            + " key " + (maskColors ? numbers({double(maskColors[0]), double(maskColors[1])}) : "none") + " kind "
            + std::to_string(kind));
    }
    void type3D0(GfxState*, double wx, double wy) override { log("d0 " + numbers({wx, wy})); }
    void psXObject(PDFStream*, PDFStream* level1) override { log(std::string("psXObject ") + (level1 ? "level1" : "alone")); }

    static std::string color(GfxColorSpace* space, GfxColor* c)
    {
        return "cs" + std::to_string(space->getMode()) + " " + numbers({double(c->c[0]), double(c->c[1]),
            double(c->c[2]), double(c->c[3])});
    }
    // Subpaths and points of the current path, and its first point.
    static std::string path(GfxState* s)
    {
        GfxPath* p = s->getPath();
        int points = 0;
        for (int i = 0; i < p->getNumSubpaths(); ++i)
            points += p->getSubpath(i)->getNumPoints();
        std::string out = std::to_string(p->getNumSubpaths()) + "/" + std::to_string(points);
        if (p->getNumSubpaths() > 0)
            out += " from " + numbers({p->getSubpath(0)->getX(0), p->getSubpath(0)->getY(0)});
        return out;
    }
    static std::string lastClip(GfxState* s)
    {
        double a, b, c, d;
        s->getLastClipBBox(&a, &b, &c, &d);
        return numbers({a, b, c, d});
    }

    void log(const std::string& line) { lines.push_back(line); }
    // Lines that begin with the prefix.
    std::vector<std::string> with(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    int count(const std::string& prefix) const { return int(with(prefix).size()); }

    std::vector<std::string> lines;
    bool drawChars = false;
    bool type3 = true;
    bool nonText = true;
    int drawStringStatus = 0;
};
