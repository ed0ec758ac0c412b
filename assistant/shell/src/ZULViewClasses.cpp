/*
 * Adds the assistant's view classes to the shared platform::ui::ClassRegistry, each under a string
 * name with the name of the class it extends and, for three of them, a setter that can be reached
 * by property name.
 */
#include <torvane/ZULViewClasses.h>

#include <torvane/KLQTMovieBlockView.h>
#include <torvane/ZULBlinkTextField.h>
#include <torvane/ZULButton.h>
#include <torvane/ZULControlButton.h>
#include <torvane/ZULItemView.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULMainAreaTitleTextField.h>
#include <torvane/ZULMainContentView.h>
#include <torvane/ZULMoviePlayerView.h>
#include <torvane/ZULStepAreaItemView.h>
#include <torvane/ZULStepAreaTitleTextField.h>
#include <torvane/ZULTextField.h>

#include <tessel/QBLimitTextField.h>
#include <tessel/QBProgressIndicator.h>

#include <platform/ui/ClassRegistry.h>

#include <mutex>

void ZULViewClasses::registerClasses()
{
    // The flag is shared by all callers, so repeated or concurrent calls add each class once, and
    // a caller that arrives during the first run waits for it to finish. If an add throws, the
    // flag stays unset and the next call starts again from the first class.
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::ui::ClassRegistry::shared();
        registry.add<ZULTextField>("ZULTextField", "TextField").property("style", &ZULTextField::setStyle);
        // The parent named here is added just above, as ZULButton is before ZULControlButton. Keep
        // that order when adding a class whose parent is also in this list.
        registry.add<ZULBlinkTextField>("ZULBlinkTextField", "ZULTextField");
        registry.add<ZULLinkTextField>("ZULLinkTextField", "ZULTextField");
        registry.add<ZULMainAreaTitleTextField>("ZULMainAreaTitleTextField", "TextField");
        registry.add<ZULButton>("ZULButton", "Button").property("style", &ZULButton::setStyle);
        registry.add<ZULControlButton>("ZULControlButton", "ZULButton")
            .property("arrowDirection", &ZULControlButton::setArrowDirection);
        registry.add<ZULItemView>("ZULItemView", "View");
        registry.add<ZULMainContentView>("ZULMainContentView", "View");
        registry.add<KLQTMovieBlockView>("KLQTMovieBlockView", "View");
        registry.add<ZULMoviePlayerView>("ZULMoviePlayerView", "View");
        registry.add<ZULStepAreaItemView>("ZULStepAreaItemView", "View");
        registry.add<ZULStepAreaTitleTextField>("ZULStepAreaTitleTextField", "TextField");
        registry.add<QBProgressIndicator>("QBProgressIndicator", "ProgressIndicator");
        registry.add<QBLimitTextField>("QBLimitTextField", "TextField");
    });
}
