// A bare instance wired to the stand-in host's output, for tests of the internals that do not
// need a full initialisation.
#pragma once

#include "FbRecords.h"
#include "HostServices.h"

#include <TestHost.h>

#include <cstdlib>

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

} // namespace linewright
