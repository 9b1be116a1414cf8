/*
 * On Awake, enters the component in the ServiceLocator's registry.
 */
#include "foundation/Service.h"

#include "foundation/ServiceLocator.h"

void Service::Awake() {
    ServiceLocator::Instance()->RegisterService(this);
}
