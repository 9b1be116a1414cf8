/*
 * Maps full class names to service handles; typeid on the dereferenced pointer yields the concrete
 * class, not Service.
 */
#include "foundation/ServiceLocator.h"

#include <typeinfo>

void ServiceLocator::RegisterService(Service* service) {
    if (!service) return;
    services[NuxExtension::FullTypeName(typeid(*service))] = Engine::Ref<Service>(service);
}

bool ServiceLocator::IsRegistered(const std::string& key) const {
    auto it = services.find(key);
    return it != services.end() && it->second;
}
