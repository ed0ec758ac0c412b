// Reference-counted base of every object that is shared between objects, threads and loaded libraries.
//
// An Object starts with one reference, owned by whoever created it. retain() adds one, release() drops one
// and deletes the object when the last is gone. Counts are atomic, so references may be taken and dropped
// on any thread; the object itself is not made thread-safe by this. Ref<T> does the counting for C++ code;
// the raw calls exist for pointers that pass through C parameter blocks as void*.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace platform {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() const noexcept { m_retainCount.fetch_add(1, std::memory_order_relaxed); }
    // Deletes the object when this was the last reference.
    void release() const noexcept
    {
        if (m_retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    // A snapshot for tests and diagnostics; another thread may change it at once.
    std::size_t retainCount() const noexcept { return m_retainCount.load(std::memory_order_acquire); }

    // Short text for test output and logs; by default the demangled class name in angle brackets.
    virtual std::string description() const;

protected:
    virtual ~Object();

private:
    mutable std::atomic<std::size_t> m_retainCount { 1 };
};

struct AdoptTag {
    explicit AdoptTag() = default;
};
struct RetainTag {
    explicit RetainTag() = default;
};
// Ref<T>(p, adoptRef) takes over the reference the caller holds; Ref<T>(p, retainRef) adds one of its own.
inline constexpr AdoptTag adoptRef {};
inline constexpr RetainTag retainRef {};

// Intrusive handle: holds one reference to a T (derived from Object) or nothing.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept { }
    Ref(T* object, AdoptTag) noexcept : m_object(object) { }
    Ref(T* object, RetainTag) noexcept : m_object(object)
    {
        if (m_object)
            m_object->retain();
    }
    Ref(const Ref& other) noexcept : Ref(other.m_object, retainRef) { }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) { }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) noexcept : Ref(other.get(), retainRef)
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(Ref<U>&& other) noexcept : m_object(other.leak())
    {
    }
    ~Ref()
    {
        if (m_object)
            m_object->release();
    }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    static Ref adopt(T* object) noexcept { return Ref(object, adoptRef); }
    static Ref retained(T* object) noexcept { return Ref(object, retainRef); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    // Gives up the reference without releasing it; the caller now owns it.
    [[nodiscard]] T* leak() noexcept { return std::exchange(m_object, nullptr); }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(m_object, other.m_object); }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_object == b.m_object; }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_object == nullptr; }

private:
    T* m_object = nullptr;
};

// Creates a T with its first reference owned by the returned handle.
template <class T, class... Args>
Ref<T> makeRef(Args&&... args)
{
    return Ref<T>(new T(std::forward<Args>(args)...), adoptRef);
}

} // namespace platform
