// Base of every wrapper that owns one reference-counted platform object.
//
// Reference rules: Attach adopts or retains (see below), Release gives the held count back, Detach hands
// it to the caller. A wrapper holds at most one count of its reference; destruction releases it.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstddef>

class CCFObject {
public:
    CCFObject() = default;
    virtual ~CCFObject();
    CCFObject(const CCFObject&) = delete;
    CCFObject& operator=(const CCFObject&) = delete;

    virtual void Retain();
    // Releases the held reference once when its count is above zero; the wrapper then holds nothing.
    virtual void Release();
    virtual unsigned char IsValid() const { return m_ref != nullptr; }
    // Stores the reference as held, without retaining it and without releasing the previous one.
    virtual void SetTypeRef(void const* ref) { m_ref = ref; }

    // A new reference releases the held one, is stored, and is retained when `retain` is set. Attaching
    // the held reference again without `retain` gives one count back, so the wrapper adopts the caller's.
    void Attach(void const* ref, unsigned char retain);
    void const* Detach();
    void const* GetTypeRef() const { return m_ref; }
    explicit operator void const*() const { return m_ref; }
    unsigned long GetTypeID() const;
    std::size_t GetRetainCount() const;
    void Show() const {}

protected:
    // The end of every create: stores a newly created reference (the wrapper takes over its count); -50 and
    // empty when there is none.
    DriverStatus AdoptCreated(void const* ref);

    void const* m_ref = nullptr;
};
