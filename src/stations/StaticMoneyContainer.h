#pragma once
// A money heap that is not a desk's (it adds nothing to MoneyContainer).
#include "stations/MoneyContainer.h"

class StaticMoneyContainer : public MoneyContainer {};
