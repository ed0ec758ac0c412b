#include <tessel/QBBundleInfo.h>

std::string QBBundleInfo::bundleName(const platform::Bundle* bundle)
{
    return bundle ? bundle->name() : std::string();
}

std::string QBBundleInfo::shortBundleVersion(const platform::Bundle* bundle)
{
    return bundle ? bundle->shortVersion() : std::string();
}
