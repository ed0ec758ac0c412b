// The services through which the pages reach what lies outside the program (printers, scanners,
// servers), one object per interface, found by the interface's type. The caller that runs the pages
// (the program, or a test) puts its objects in before the run; a page that finds none for an interface
// uses the real road that interface's library names. Main thread only: a page takes its service there
// and hands the object itself to its background work.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

class ZULServices {
public:
    template <class Interface> void set(std::shared_ptr<Interface> service)
    {
        if (service)
            m_services[typeid(Interface)] = std::move(service);
        else
            m_services.erase(typeid(Interface));
    }
    // The object put in for `Interface`; nothing when none was.
    template <class Interface> std::shared_ptr<Interface> get() const
    {
        auto found = m_services.find(typeid(Interface));
        return found == m_services.end() ? nullptr : std::static_pointer_cast<Interface>(found->second);
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> m_services;
};
