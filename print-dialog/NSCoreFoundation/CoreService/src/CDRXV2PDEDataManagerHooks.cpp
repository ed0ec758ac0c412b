/*
 * Keeps one process-wide shared hooks object: install replaces it, even with an empty pointer, and
 * installed returns a shared copy, empty until the first install.
 */
#include <calderin/CDRXV2PDEDataManagerHooks.h>

#include <utility>

namespace {

std::shared_ptr<CDRXV2PDEDataManagerHooks>& installedHooks()
{
    static std::shared_ptr<CDRXV2PDEDataManagerHooks> hooks;
    return hooks;
}

} // namespace

void CDRXV2PDEDataManagerHooks::install(std::shared_ptr<CDRXV2PDEDataManagerHooks> hooks)
{
    installedHooks() = std::move(hooks);
}

std::shared_ptr<CDRXV2PDEDataManagerHooks> CDRXV2PDEDataManagerHooks::installed()
{
    return installedHooks();
}
