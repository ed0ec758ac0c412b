// Runs several steps that must all happen and keeps the first engine exception they raise, to be
// raised again once every step has run; later ones are released. The exception is raised again
// as its own class, so callers catching a particular class still see it.
#pragma once

#include <netsetup/core/EKLException.h>

#include <exception>
#include <utility>

class KLFirstFailure {
public:
    KLFirstFailure() = default;
    KLFirstFailure(const KLFirstFailure&) = delete;
    KLFirstFailure& operator=(const KLFirstFailure&) = delete;
    ~KLFirstFailure() { EKLException::Destroy(m_held); }

    template <typename F> void Run(F&& step)
    {
        try {
            step();
        } catch (EKLException* e) {
            if (m_held) {
                e->Destroy();
                return;
            }
            m_held = e;
            m_failure = std::current_exception();
        }
    }
    void RaiseIfAny()
    {
        if (!m_held)
            return;
        m_held = nullptr;
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    EKLException* m_held = nullptr;
    std::exception_ptr m_failure;
};
