// Reference-counted base object.
#include <platform/core/Object.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace platform {

// Supplies the default text form of an object: its type name in angle brackets.
Object::~Object() = default;

std::string Object::description() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free; if demangling fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return "<" + std::string(status == 0 && demangled ? demangled.get() : mangled) + ">";
}

} // namespace platform
