// One line per controller in a table-driven test over every layout file:
//
//   struct Case { const char* nib; std::function<Expected<void>()> load; };
//   const Case cases[] = {
//       { "ZULSingleWebView", loadsItsLayout<ZULSingleWebViewController> },
//   };
//   for (auto& c : cases) { SCOPED_TRACE(c.nib); auto r = c.load(); EXPECT_TRUE(r) << r.error(); }
//
// The controller is made with the arguments given, its layout loaded and its outlets bound and checked.
#pragma once

#include <platform/core/Error.h>

#include <memory>
#include <utility>

namespace platform::ui {

template <class Controller, class... Args>
Expected<void> loadsItsLayout(Args&&... args)
{
    auto controller = std::make_shared<Controller>(std::forward<Args>(args)...);
    return controller->loadLayoutIfNeeded();
}

} // namespace platform::ui
