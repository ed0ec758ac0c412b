#include <finish/ZULFinishPages.h>

#include <finish/ZULPrintCenterViewController.h>

#include <torvane/ZULPageRegistry.h>

void ZULFinishPages::registerPages()
{
    ZULPageRegistry::registerPage<ZULPrintCenterViewController>("ZULPrintCenterViewController");
}

namespace {
const bool registeredAtLoad = [] {
    ZULFinishPages::registerPages();
    return true;
}();
}
