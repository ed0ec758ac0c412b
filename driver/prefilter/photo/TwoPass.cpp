// The two-pass image groups: collecting, grouping and rebuilding the pieces of a page's photographs.
#include "photo/TwoPass.h"

#include "graphics/GfxImageColorMap.h"
#include "interface/CPassManager.h"
#include "interface/PrintParameter.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"
#include "photo/Glint.h"
#include "photo/RedEyeAccess.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Gathers image pieces that belong to one photograph into linked groups and works out where each
// piece lies in the whole. isGlintDataCheck screens an image, then ProcessGlintPreSampling adds
// its record to a matching group or opens a new one. Once the page is collected,
// PMRestructImageGroup must run before RecalcSrcRect, which settles the source rectangles. The
// groups own their pieces and the pieces own their pixel buffers until the destructor frees them;
// FindProcessed looks up a finished piece by image number.
TwoPass::TwoPass(PrintParameter* parameters) : m_parameters(parameters)
{
    CPassManager* passes = parameters ? parameters->GetPassManager() : nullptr;
    if (!passes || !(std::uint32_t(passes->GetNPassMode(2)) & CPassManager::kGlint))
        return;
    m_glint = std::make_unique<Glint>(parameters);
    if (!m_glint->GetJobHandle()) {
        // Without a job handle no glint can run, so its bit is cleared in both words; code that
        // tests the bit later, such as the red-eye hand-over, then treats glint as off.
        passes->SetNPassMode(2, CPassManager::kClear, CPassManager::kGlint);
        passes->SetNPassMode(3, CPassManager::kClear, CPassManager::kGlint);
    }
}

TwoPass::~TwoPass()
{
    DisposeAllElem();
    if (m_redEye)
        m_redEye->Terminate();
}

// Also false when no Glint was created, which makes PDFOutPassOne skip its colour conversion.
bool TwoPass::IsAboveGlintVersion(std::uint32_t version) const { return m_glint && m_glint->IsAboveGlintVersion(version); }

bool TwoPass::isGlintDataCheck(int width, int height, GfxImageColorMap* colorMap, GfxState*, PDFStream* stream,
    int* maskColors, int kind, int, unsigned char)
{
    // A colour-keyed image is passed over on its own, before the depth test, so it does not stop
    // the collection.
    if (maskColors)
        return false;
    const int bits = colorMap ? colorMap->getBits() : 0;
    if (bits != 8 && bits != 16) {
        // An unsupported depth or a missing colour map stops more than this image: later images
        // are refused while the flag is set, and PDFOutPassOne's destructor then skips the photo
        // passes.
        m_stop = 1;
        return false;
    }
    if (m_stop)
        return false;
    // A soft mask is not collected itself. Its finding stays in m_softMask for a following image
    // of kind 2, which leaves the flag alone, while other kinds reset it.
    if (kind == 1) {
        m_softMask = ChkSMaskContent(stream, width, height, colorMap);
        return false;
    }
    if (kind == 2)
        return true;
    m_softMask = 0;
    return true;
}

// Tells whether the mask has any effect: true at the first pixel that is not full white, false for
// a fully white mask. Null input or a decoding exception also gives false.
bool TwoPass::ChkSMaskContent(PDFStream* stream, long width, long height, GfxImageColorMap* colorMap)
{
    if (!stream || !colorMap || width <= 0 || height <= 0)
        return false;
    try {
        ImageStream image(stream, int(width), colorMap->getNumPixelComps(), colorMap->getBits());
        image.Reset();
        std::uint8_t pixel[gfxColorMaxComps] = {};
        for (long i = 0; i < width * height; ++i) {
            // Data that ends early ends the scan, and the part read so far decides.
            if (!image.GetPixel(pixel))
                break;
            GfxRGB rgb {0, 0, 0};
            colorMap->getRGB(pixel, &rgb);
            // The exact comparison works because full intensity is 65536 and 65536 / 65536.0 is
            // exactly 1, so white sums to 3.0; a single channel at 65535 already falls short.
            if (rgb.r / 65536.0 + rgb.g / 65536.0 + rgb.b / 65536.0 != 3.0) {
                stream->close();
                return true;
            }
        }
        stream->close();
    } catch (...) {
        return false;
    }
    return false;
}

namespace {

FPoint angleOf(double x, double y) { return FPoint{x, y}; }

FRect grown(FRect box)
{
    // A negative inset widens the box by one unit on each side, so pieces that merely touch count
    // as overlapping.
    InsetFRect(&box, -1, -1);
    return box;
}

} // namespace

pm_image_param* TwoPass::ProcessGlintPreSampling(PMSampInfoRecord* record)
{
    const FRect box = record->deviceBox;
    pm_image_param* group = m_first;
    for (; group; group = group->next) {
        // A piece joins the first group it touches at the same angle and scale. The scale is
        // compared with the reference rectangles, which stay those of the group's first record,
        // because the united ones no longer describe a single placement.
        if (SectFRect(group->deviceBox, grown(box), nullptr)
            && CompareAngle(angleOf(group->angleX, group->angleY), angleOf(record->angleX, record->angleY))
            && CompareMag(group->referenceSourceRect, group->referenceUnrotatedRect, record->sourceRect,
                record->unrotatedRect))
            break;
    }
    if (group) {
        UnionFRect(group->deviceBox, record->deviceBox, &group->deviceBox);
        UnionFRect(group->sourceRect, record->sourceRect, &group->sourceRect);
        UnionFRect(group->unrotatedRect, record->unrotatedRect, &group->unrotatedRect);
    } else {
        group = AddElemInfoList(*record);
        if (!group) {
            // Running out of memory for a group discards everything collected so far, and the
            // record's pixels with it.
            DisposeAllElem();
            std::free(record->pixels);
            record->pixels = nullptr;
            return nullptr;
        }
    }
    PMMakeSamplingImageInfo(group, *record);
    // The piece has taken the buffer, or it was freed when no piece could be made; either way the
    // record must not keep the pointer.
    record->pixels = nullptr;
    return group;
}

pm_image_param* TwoPass::AddElemInfoList(const PMSampInfoRecord& record)
{
    auto* group = static_cast<pm_image_param*>(std::calloc(1, sizeof(pm_image_param)));
    if (!group)
        return nullptr;
    group->deviceBox = record.deviceBox;
    group->sourceRect = group->referenceSourceRect = record.sourceRect;
    group->unrotatedRect = group->referenceUnrotatedRect = record.unrotatedRect;
    group->sampling = 1;
    // Stretching is allowed only for an upright image without an effective soft mask.
    group->stretchPermitted = record.softMask || record.angleX != 0 || record.angleY != 0 ? 0 : 1;
    group->angleX = record.angleX;
    group->angleY = record.angleY;
    group->colorSpace = record.colorSpace;
    if (m_last)
        m_last->next = group;
    else
        m_first = group;
    m_last = group;
    return group;
}

void TwoPass::PMMakeSamplingImageInfo(pm_image_param* group, const PMSampInfoRecord& record)
{
    auto* piece = static_cast<SSamplingImageInfo*>(std::calloc(1, sizeof(SSamplingImageInfo)));
    if (!piece) {
        // The group survives without this piece: its rectangles already include the area, but
        // pieceCount does not rise.
        std::free(record.pixels);
        return;
    }
    piece->sourceRect = record.sourceRect;
    piece->deviceBox = record.deviceBox;
    piece->unrotatedRect = record.unrotatedRect;
    piece->width = record.bitmap.width;
    piece->height = record.bitmap.height;
    piece->sourcePixels = record.pixels;
    // This number is the key by which FindProcessed finds the piece again.
    piece->imageNumber = m_imageCount;
    if (group->lastPiece)
        group->lastPiece->next = piece;
    else
        group->firstPiece = piece;
    group->lastPiece = piece;
    ++group->pieceCount;
}

void TwoPass::PMRestructImageGroup()
{
    for (pm_image_param* g = m_first; g; g = g->next) {
        bool merged = true;
        // Needed because a late image joins only the first group it matches, even if it bridges
        // two. Each merge enlarges g's box, which may now reach a group already passed over, so
        // the scan repeats until a pass merges nothing.
        while (merged) {
            merged = false;
            pm_image_param* before = g;
            for (pm_image_param* h = g->next; h;) {
                pm_image_param* following = h->next;
                if (SectFRect(grown(h->deviceBox), g->deviceBox, nullptr)
                    && CompareAngle(angleOf(g->angleX, g->angleY), angleOf(h->angleX, h->angleY))
                    && CompareMag(g->referenceSourceRect, g->referenceUnrotatedRect, h->referenceSourceRect,
                        h->referenceUnrotatedRect)) {
                    UnionFRect(g->deviceBox, h->deviceBox, &g->deviceBox);
                    UnionFRect(g->sourceRect, h->sourceRect, &g->sourceRect);
                    UnionFRect(g->unrotatedRect, h->unrotatedRect, &g->unrotatedRect);
                    if (h->firstPiece) {
                        // The whole piece list of h is appended in one step, so its order is kept
                        // and no piece is copied.
                        if (g->lastPiece)
                            g->lastPiece->next = h->firstPiece;
                        else
                            g->firstPiece = h->firstPiece;
                        g->lastPiece = h->lastPiece;
                    }
                    g->pieceCount += h->pieceCount;
                    before->next = following;
                    // m_last must not stay on the node about to be freed, since AddElemInfoList
                    // appends through it.
                    if (m_last == h)
                        m_last = before;
                    // Frees only the group node; its pieces and their pixels now belong to g.
                    std::free(h);
                    merged = true;
                } else {
                    before = h;
                }
                h = following;
            }
        }
    }
}

void TwoPass::RecalcSrcRect()
{
    bool carry = false;
    for (pm_image_param* g = m_first; g; g = g->next) {
        g->groupType = 1;
        for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
            // Moves the piece from the shared pixel plane to the group's own origin: with the
            // group at 300, a piece from 900 to 1500 becomes 600 to 1200. A second run would
            // subtract the origin again.
            p->sourceRect.x0 -= g->sourceRect.x0;
            p->sourceRect.x1 -= g->sourceRect.x0;
            p->sourceRect.y0 -= g->sourceRect.y0;
            p->sourceRect.y1 -= g->sourceRect.y0;
        }
        bool rebuild = carry;
        if (g->pieceCount > 1) {
            for (SSamplingImageInfo* p = g->firstPiece; p && !rebuild; p = p->next)
                rebuild = !CompareMagfromErr(g->sourceRect, g->unrotatedRect, p->sourceRect, p->unrotatedRect);
        }
        if (rebuild && g->pieceCount > 1) {
            // True means the pieces form no regular grid; the rectangles then stay as they were,
            // and sampling and stretching are switched off.
            carry = GetSrcRectfromRelativePosition(g);
            if (carry)
                g->sampling = g->stretchPermitted = 0;
        }
        // A group under 240 source pixels in either direction gets neither, so 1000 x 200 is
        // excluded as well.
        if (GetFRectWidth(&g->sourceRect) < 240 || GetFRectHeight(&g->sourceRect) < 240)
            g->sampling = g->stretchPermitted = 0;
    }
}

namespace {

void addCoordinate(std::vector<std::int64_t>& list, std::int64_t value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

std::int64_t indexOf(const std::vector<std::int64_t>& list, std::int64_t value)
{
    // The value is expected to be in the list; callers look up coordinates rounded exactly as when
    // they were added.
    return std::find(list.begin(), list.end(), value) - list.begin();
}

} // namespace

bool TwoPass::GetSrcRectfromRelativePosition(pm_image_param* g)
{
    std::vector<std::int64_t> xs, ys;
    xs.reserve(std::size_t(g->pieceCount));
    ys.reserve(std::size_t(g->pieceCount));
    for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
        // Grown by one unit, a piece overlaps a neighbour it merely touches in a strip one unit
        // wide.
        const FRect r = grown(p->unrotatedRect);
        for (SSamplingImageInfo* q = p->next; q; q = q->next) {
            FRect common;
            if (!SectFRect(q->unrotatedRect, r, &common))
                continue;
            const int fw = RoundHalfAway(GetFRectWidth(&common)), fh = RoundHalfAway(GetFRectHeight(&common));
            // An overlap of one by one is a diagonal neighbour meeting at a corner, which a grid
            // allows.
            if (fw == 1 && fh == 1)
                continue;
            // Side-by-side pieces must share their full height. Two pieces 100 high and level
            // overlap by 100; shifted by 50 they overlap by only 51, so the layout is not a grid.
            if (fw == 1 && (fh != RoundHalfAway(GetFRectHeight(&p->unrotatedRect))
                               || fh != RoundHalfAway(GetFRectHeight(&q->unrotatedRect))))
                return true;
            if (fh == 1 && (fw != RoundHalfAway(GetFRectWidth(&p->unrotatedRect))
                               || fw != RoundHalfAway(GetFRectWidth(&q->unrotatedRect))))
                return true;
        }
        addCoordinate(xs, RoundHalfAway(p->unrotatedRect.x0));
        addCoordinate(ys, RoundHalfAway(p->unrotatedRect.y0));
    }
    // Every cell must be filled: two columns and three rows need six pieces, and five are
    // rejected. All exits with true come before any piece is changed.
    if (std::int64_t(xs.size() * ys.size()) != g->pieceCount)
        return true;
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    std::vector<double> widths(xs.size(), 0), heights(ys.size(), 0);
    for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
        p->column = indexOf(xs, RoundHalfAway(p->unrotatedRect.x0));
        p->row = indexOf(ys, RoundHalfAway(p->unrotatedRect.y0));
        widths[std::size_t(p->column)] = double(p->width);
        heights[std::size_t(p->row)] = double(p->height);
    }
    FRect all {};
    for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
        double left = 0, top = 0;
        // A piece starts where the columns before it end, in source pixels: after columns 600 and
        // 600 wide, column 2 starts at 1200. The rebuilt rectangles therefore follow pixel counts,
        // not rounded page positions.
        for (std::int64_t c = 0; c < p->column; ++c)
            left += widths[std::size_t(c)];
        for (std::int64_t r = 0; r < p->row; ++r)
            top += heights[std::size_t(r)];
        p->sourceRect = FRect{float(left), float(top), float(left + double(p->width)), float(top + double(p->height))};
        UnionFRect(all, p->sourceRect, &all);
    }
    g->sourceRect = all;
    return false;
}

void TwoPass::DisposeElem(pm_image_param* group)
{
    for (SSamplingImageInfo* p = group->firstPiece; p;) {
        SSamplingImageInfo* next = p->next;
        // Either pointer may be null, which std::free accepts; a buffer must not be held by both.
        std::free(p->sourcePixels);
        std::free(p->outputPixels);
        std::free(p);
        p = next;
    }
    group->firstPiece = group->lastPiece = nullptr;
    group->pieceCount = 0;
}

void TwoPass::DisposeAllElem()
{
    for (pm_image_param* g = m_first; g;) {
        pm_image_param* next = g->next;
        DisposeElem(g);
        std::free(g);
        g = next;
    }
    m_first = m_last = nullptr;
}

SSamplingImageInfo* TwoPass::FindProcessed(std::int64_t imageNumber, pm_image_param** group) const
{
    for (pm_image_param* g = m_first; g; g = g->next) {
        for (SSamplingImageInfo* p = g->firstPiece; p; p = p->next) {
            if (p->imageNumber != imageNumber)
                continue;
            if (group)
                *group = g;
            // The first piece with the number settles the search: without output pixels the result
            // is null, although *group has been set. An unknown number leaves *group untouched.
            return p->outputPixels ? p : nullptr;
        }
    }
    return nullptr;
}
