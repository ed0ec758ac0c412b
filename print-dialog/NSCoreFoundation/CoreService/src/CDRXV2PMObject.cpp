#include <calderin/CDRXV2PMObject.h>

#include <utility>

CDRXV2PMObject::~CDRXV2PMObject()
{
    releasePMObject();
}

OSStatus CDRXV2PMObject::retainPMObject()
{
    if (mPMObject)
        mPMObject->retain();
    return kDRXNoErr;
}

OSStatus CDRXV2PMObject::releasePMObject()
{
    if (auto* held = std::exchange(mPMObject, nullptr))
        held->release();
    return kDRXNoErr;
}

void CDRXV2PMObject::attach(const platform::Object* object, bool isRetain)
{
    // The object held already stays as it is: releasing it first could free what is about to be stored.
    if (object == mPMObject && object)
        return;
    if (releasePMObject() != kDRXNoErr)
        return;
    mPMObject = object;
    if (isRetain)
        retainPMObject();
}

const platform::Object* CDRXV2PMObject::detach()
{
    return std::exchange(mPMObject, nullptr);
}
