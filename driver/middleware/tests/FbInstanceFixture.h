// A bare instance wired to the stand-in host's output, for tests of the internals that do not
// need a full initialisation.
#pragma once

#include "ConfigAnalysis.h"
#include "FbRecords.h"
#include "HostServices.h"

#include <TestHost.h>

#include <cstdlib>
#include <memory>

namespace linewright {

struct FbInstanceFixture {
    explicit FbInstanceFixture(uint32_t hostFlags = 0)
        : host(ResourceSetBuilder::bandPrinting(), hostFlags)
    {
        fb = static_cast<UNI_FB_GLOBAL*>(std::calloc(1, sizeof(UNI_FB_GLOBAL)));
        fb->local = FB_AllocateLocalArea(host.hostRecord());
        fb->init.hResolution = 720;
        fb->init.vResolution = 720;
        fb->init.bitsPerPixel = 1;
        fb->init.nozzlePitch = 1;
        fb->init.planeCount = 4;
        fb->init.colorDef = 1;
        fb->phaseIndex = FB_PHASE_WEAVE;
        for (FB_DATA_REC& data : fb->passData) {
            data.interleave = 1;
            data.passesPerRaster = 1;
        }
    }
    ~FbInstanceFixture()
    {
        FB_DeleteLocalArea(fb->local);
        std::free(fb);
    }
    FbInstanceFixture(const FbInstanceFixture&) = delete;
    FbInstanceFixture& operator=(const FbInstanceFixture&) = delete;

    TestHost host;
    UNI_FB_GLOBAL* fb = nullptr;
};

struct InstanceDeleter {
    void operator()(UNI_FB_GLOBAL* fb) const { FbReleaseInstance(fb); }
};
using Instance = std::unique_ptr<UNI_FB_GLOBAL, InstanceDeleter>;

// Runs the whole analysis on a set with its preset's arguments; null when it fails.
inline Instance analyze(const ResourceSetBuilder& set, const FB_INIT_REC* initRec = nullptr,
    uint32_t leftOffset = 0, uint32_t extraFlags = 0)
{
    TestHost host(set);
    const auto& c = set.config();
    const FB_INIT_ARGS args{c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags | extraFlags,
        leftOffset, c.bytesPerRaster, c.pageLength, host.hostRecord(), initRec};
    return Instance(AnalyzeFbInit(&args));
}

// A local area over a set, kept alive with its dictionary.
struct LocalArea {
    explicit LocalArea(const ResourceSetBuilder& set)
        : host(set)
        , local(FB_AllocateLocalArea(host.hostRecord()))
    {
    }
    ~LocalArea() { FB_DeleteLocalArea(local); }
    LocalArea(const LocalArea&) = delete;
    LocalArea& operator=(const LocalArea&) = delete;
    TestHost host;
    FB_LOCAL_AREA* local;
};

} // namespace linewright
