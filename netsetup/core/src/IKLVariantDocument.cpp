// The factory of the documents variants hold.
#include <netsetup/core/IKLVariantDocument.h>

#include <netsetup/core/EKLException.h>

#include <atomic>

namespace {
// Creates documents through a factory registered at run time; SetFactory must supply one before
// Create is called, or Create throws EKLInvalidCallException.
std::atomic<IKLVariantDocument::Factory> factory{nullptr};
}

void IKLVariantDocument::SetFactory(Factory made)
{
    factory.store(made);
}

IKLVariantDocument* IKLVariantDocument::Create()
{
    Factory make = factory.load();
    if (!make)
        throw new EKLInvalidCallException(KL_STD_TAG, "KLVariantDocument", __LINE__);
    return make();
}
