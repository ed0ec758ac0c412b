// Base of the wrappers of the print system's objects (session, printer, page format, print settings):
// each holds one reference, owned or borrowed, and folds every failure into -50. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

class CDRXV2PMObject : public platform::Object {
public:
    CDRXV2PMObject() = default;

    // Take or drop one reference on the held object; 0 (and nothing done) when none is held.
    OSStatus retainPMObject();
    OSStatus releasePMObject();
    // With `isRetain` the wrapper takes a reference of its own; without, it takes over the caller's. The
    // object already held, attached again, is neither retained a second time nor released.
    void attach(const platform::Object* object, bool isRetain);
    // Hands the held reference to the caller, without releasing it.
    const platform::Object* detach();
    bool isValid() const { return mPMObject != nullptr; }
    // Plain read and write of the field: no retain, no release.
    const platform::Object* getPMObject() const { return mPMObject; }
    void setPMObject(const platform::Object* object) { mPMObject = object; }

protected:
    ~CDRXV2PMObject() override;
    // The held object as the member's own kind; none when nothing (or another kind) is held.
    template <class T> T* getPMObjectAs() const
    {
        return const_cast<T*>(dynamic_cast<const T*>(mPMObject));
    }

private:
    const platform::Object* mPMObject = nullptr;
};
