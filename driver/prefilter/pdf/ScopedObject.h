// An Object that frees itself when it leaves scope, for code that may raise between a lookup and its
// release.
#pragma once

#include "pdf/Object.h"

class ScopedObject {
public:
    ScopedObject() = default;
    ~ScopedObject() { m_object.free(); }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

    Object* get() { return &m_object; }
    Object* operator->() { return &m_object; }
    // Frees what the object holds so that it can take the next value.
    Object* reset()
    {
        m_object.free();
        return &m_object;
    }

private:
    Object m_object;
};
