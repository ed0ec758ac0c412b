// Loader of the Wi-Fi helper bundle.
#include <netsetup/wifi/KLSFBundleHelper.h>

#include <mutex>

namespace {

// Guards s_objKLSFBundle for both reads and writes. It is not recursive, so code holding it must
// not call sharedBundle or openedBundle.
std::mutex g_bundleMutex;
// Null until a load succeeds; nothing here resets it afterwards, not even the cleanup calls.
platform::Ref<platform::Bundle> s_objKLSFBundle;

// Neither takes the mutex nor touches the shared bundle, which lets sharedBundle call it with the
// lock held.
platform::Ref<platform::Bundle> openHelperBundle()
{
    auto path = KLSFBundleHelper::KLSFBundlePath();
    if (!path)
        return nullptr;
    return platform::Bundle::withPath(*path);
}

platform::Ref<KLSFAirPort> createObject(const char* className)
{
    // Goes through its own bundle reference, so creating an object this way leaves OpenedBundle
    // unchanged.
    platform::Ref<platform::Bundle> bundle = openHelperBundle();
    if (!bundle)
        return nullptr;
    auto object = bundle->createPrincipalObject(className);
    if (!object)
        return nullptr;
    // The factory answers the contract's class for the contract's name.
    return platform::Ref<KLSFAirPort>(static_cast<KLSFAirPort*>(object->get()), platform::retainRef);
}

// The opened bundle, opening it on the first call that finds it; concurrent first calls open it once.
platform::Ref<platform::Bundle> sharedBundle()
{
    std::lock_guard lock(g_bundleMutex);
    if (!s_objKLSFBundle) {
        platform::Ref<platform::Bundle> bundle = openHelperBundle();
        // Stored only after load succeeds, so a failed attempt leaves null behind and the next
        // call tries again.
        if (bundle && bundle->load())
            s_objKLSFBundle = bundle;
    }
    return s_objKLSFBundle;
}

// Never opens the bundle, so the cleanup calls do nothing when no shared-object call has opened
// it.
platform::Ref<platform::Bundle> openedBundle()
{
    std::lock_guard lock(g_bundleMutex);
    return s_objKLSFBundle;
}

template <class Function>
Function exported(const platform::Ref<platform::Bundle>& bundle, const char* name)
{
    // A null bundle gives a null function, so callers need a single test for both cases.
    return bundle ? bundle->function<Function>(name) : nullptr;
}

} // namespace

platform::Ref<platform::Bundle> KLSFBundleHelper::GetKLSFContainerBundle()
{
    return platform::Bundle::withIdentifier("com.norvo.linkmere.Wispel");
}

std::optional<std::filesystem::path> KLSFBundleHelper::KLSFBundlePath()
{
    platform::Ref<platform::Bundle> container = GetKLSFContainerBundle();
    if (!container)
        return std::nullopt;
    // Only composes the path; whether the bundle exists there is not checked.
    return container->contentsPath() / "PlugIns" / "KLSF.bundle";
}

platform::Ref<KLSFAirPort> KLSFBundleHelper::immediateLoader() { return createObject("KLSFAirPort"); }

platform::Ref<KLSFAirPort> KLSFBundleHelper::immediateSimpleAPLoader()
{
    return createObject("KLSFSimpleAPAirPortSetup");
}

KLSFAirPort* KLSFBundleHelper::SharedAirPort()
{
    // The lock is already released when the exported function runs.
    auto function = exported<KLSFSharedObjectFunction>(sharedBundle(), KLSF_SHARED_AIRPORT);
    return function ? function() : nullptr;
}

void KLSFBundleHelper::CleanupSharedAirPort()
{
    if (auto function = exported<KLSFCleanupFunction>(openedBundle(), KLSF_CLEANUP_SHARED_AIRPORT))
        function();
}

KLSFAirPort* KLSFBundleHelper::SharedSimpleAPAirPortSetup()
{
    // With no bundle open yet, SharedAirPort opens it, so a first call here also runs that
    // exported function, and a null from it ends the call.
    if (!openedBundle() && !SharedAirPort())
        return nullptr;
    auto function = exported<KLSFSharedObjectFunction>(openedBundle(), KLSF_SHARED_SIMPLE_AP);
    return function ? function() : nullptr;
}

void KLSFBundleHelper::CleanupSharedSimpleAPAirPortSetup()
{
    if (auto function = exported<KLSFCleanupFunction>(openedBundle(), KLSF_CLEANUP_SHARED_SIMPLE_AP))
        function();
}

platform::Ref<platform::Bundle> KLSFBundleHelper::OpenedBundle() { return openedBundle(); }
