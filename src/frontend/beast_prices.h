#pragma once

#include "platform/reflect/registry.h"

// What one beast costs in the shop, in coins: the beast itself (its first costume) and its second
// and third costumes. The shark's first costume is free, whatever its entry says.
struct BeastPrices {
    int beast = 0;
    int secondCostume = 0;
    int thirdCostume = 0;

    // The price of a costume index 0 to 2.
    int costume(int index) const;

    static void describe(fw::Registry<BeastPrices>& r);
};
