/*
 * Resolves each work place's station reference here, where the station types are complete; the
 * header only forward-declares them.
 */
#include "stations/WorkPlace.h"

#include "stations/CashierDesk.h"
#include "stations/ProductContainer.h"
#include "stations/RecyleBin.h"

ProductContainer* ProductWorkPlace::Container() const {
    return container.Get();
}

RecyleBin* RecyleBinWorkPlace::Container() const {
    return container.Get();
}

::CashierDesk* CashierWorkPlace::CashierDesk() const {
    return cashierDesk.Get();
}
