/*
 * Adds one product whenever the timer is due and there is room.
 */
#include "stations/ProductCreator.h"

void ProductCreator::Update() {
    if (!spawnCaller) return;
    if (spawnCaller->Call() && container && container->CanPushProduct()) container->GenerateObject();
}
