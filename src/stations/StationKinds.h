#pragma once
// The map kinds of the mart's stations (docs/map-format.md lists their params): Mart (the map's
// MartManager and product catalogue), ProductCreator, ManufacturingMachine, StoreShelf, RecyleBin
// and CashierDesk, and the point kinds QueuePlace, CustomerSlot and ProductSlot that place a
// station's points by hand. Each build makes the station's object tree: its components, the
// trigger volumes where the player trades, navigation obstacles for its body, its product slots
// and money heap, and its looks.
#include <memory>
#include <string>

#include "state/map/MapKinds.h"  // DerivedStationId
#include "stations/StationTemplates.h"

struct ProductCatalogue;

// Registers every station kind and the station templates. Product IDs in params are looked up in
// `catalogue`, which must outlive the maps built with these kinds.
void RegisterStationKinds(std::shared_ptr<const ProductCatalogue> catalogue);
