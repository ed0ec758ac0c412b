// What the finishing pages read alike: the state bag, the test-mode settings, the model INI and its texts,
// and a page held weakly by the work it started.
#pragma once

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <memory>
#include <optional>
#include <string>

namespace finish {

inline ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
inline QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
inline std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = ZULCDResourceManager::sharedManager();
    return shared ? shared->modelManager() : nullptr;
}
// A text field of the model INI; empty without a medium or the field.
inline std::string modelText(std::optional<std::string> (ZULModelINIManager::*field)() const)
{
    auto manager = model();
    auto value = manager ? ((*manager).*field)() : std::nullopt;
    return value.value_or("");
}
inline std::string deviceID() { return modelText(&ZULModelINIManager::deviceID); }
// The page, when it still exists.
template <class Page> std::shared_ptr<Page> alive(const std::weak_ptr<ZULBaseViewController>& weak)
{
    return std::static_pointer_cast<Page>(weak.lock());
}

} // namespace finish
