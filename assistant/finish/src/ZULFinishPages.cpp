/*
 * Registers the finishing pages with ZULPageRegistry under string names, so that a page can be
 * looked up by name instead of by type. A constant with a lambda initializer makes this happen
 * during static initialization, without an explicit call.
 */
#include <finish/ZULFinishPages.h>

#include <finish/ZULCompletionPages.h>
#include <finish/ZULFWUpdatePages.h>
#include <finish/ZULFinalCheckViewController.h>
#include <finish/ZULInkChargeViewController.h>
#include <finish/ZULPaperSetupGuideViewController.h>
#include <finish/ZULPrintCenterViewController.h>
#include <finish/ZULTestPrintViewController.h>
#include <finish/ZULTrindlePages.h>

#include <torvane/ZULPageRegistry.h>

// The string and the template argument are written separately and the compiler does not compare
// them. When a page class is added or renamed, both must be changed together.
void ZULFinishPages::registerPages()
{
    ZULPageRegistry::registerPage<ZULPrintCenterViewController>("ZULPrintCenterViewController");
    ZULPageRegistry::registerPage<ZULFWUpdateCheckViewController>("ZULFWUpdateCheckViewController");
    ZULPageRegistry::registerPage<ZULFWUpdateGuideViewController>("ZULFWUpdateGuideViewController");
    ZULPageRegistry::registerPage<ZULFWUpdateViewController>("ZULFWUpdateViewController");
    ZULPageRegistry::registerPage<ZULFWUpdateErrorViewController>("ZULFWUpdateErrorViewController");
    ZULPageRegistry::registerPage<ZULPaperSetupGuideViewController>("ZULPaperSetupGuideViewController");
    ZULPageRegistry::registerPage<ZULInkChargeViewController>("ZULInkChargeViewController");
    ZULPageRegistry::registerPage<ZULTestPrintViewController>("ZULTestPrintViewController");
    ZULPageRegistry::registerPage<ZULTrindlePairingViewController>("ZULTrindlePairingViewController");
    ZULPageRegistry::registerPage<ZULTrindleTestScanViewController>("ZULTrindleTestScanViewController");
    ZULPageRegistry::registerPage<ZULTrindlePairingErrorViewController>("ZULTrindlePairingErrorViewController");
    ZULPageRegistry::registerPage<ZULTrindleTimeoutErrorViewController>("ZULTrindleTimeoutErrorViewController");
    ZULPageRegistry::registerPage<ZULFinalCheckViewController>("ZULFinalCheckViewController");
    ZULPageRegistry::registerPage<ZULCompletionViewController>("ZULCompletionViewController");
    ZULPageRegistry::registerPage<ZULNorvoRegViewController>("ZULNorvoRegViewController");
    ZULPageRegistry::registerPage<ZULSnapwellViewController>("ZULSnapwellViewController");
}

namespace {
// The initializer exists for its side effect; the value true is not read here. Initialization
// order across source files is not fixed by the language, so the registry has to be usable before
// its own file's globals are set up.
const bool registeredAtLoad = [] {
    ZULFinishPages::registerPages();
    return true;
}();
}
