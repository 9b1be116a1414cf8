#pragma once
// Stable text names of C++ classes, as the run-time type system prints them (demangled), so the
// service locator can key services by their concrete class and the auto-created singletons can
// name their objects.
#include <string>
#include <typeinfo>

namespace NuxExtension {

// "ns::Outer::Name<Arg>" for a class ns::Outer::Name<Arg>.
std::string FullTypeName(const std::type_info& type);
// The last segment of the full name: "Name<Arg>".
std::string SimpleTypeName(const std::type_info& type);

template <typename T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <typename T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace NuxExtension
