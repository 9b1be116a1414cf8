#pragma once
// The map kinds of the mart's cars and small stations (docs/map-format.md lists their params):
// CarCustomer (a car that comes with an order), MapCar (the way to another map), Atm (coins for a
// rewarded advert), TransitCar (a van that refills a tray whenever it is empty), and the entrance
// doors DoorSliding and DoorOpening.
#include <memory>

struct ProductCatalogue;

void RegisterCarKinds(std::shared_ptr<const ProductCatalogue> catalogue);
