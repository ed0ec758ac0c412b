// The main page controller as the per-transport controller drives it. Until the page machinery is built
// into the bundle there is none, and every setup and search refuses to start.
#include <netsetup/front/WispelController.h>

std::unique_ptr<WispelController::Pages> WispelController::MakeMainViewController(IKLWispelIF&) { return nullptr; }
