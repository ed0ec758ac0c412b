#include <finish/ZULFinishPages.h>

#include <finish/ZULPrintCenterViewController.h>
#include <finish/ZULTestPrintViewController.h>

#include <torvane/ZULPageRegistry.h>

void ZULFinishPages::registerPages()
{
    ZULPageRegistry::registerPage<ZULPrintCenterViewController>("ZULPrintCenterViewController");
    ZULPageRegistry::registerPage<ZULTestPrintViewController>("ZULTestPrintViewController");
}

namespace {
const bool registeredAtLoad = [] {
    ZULFinishPages::registerPages();
    return true;
}();
}
