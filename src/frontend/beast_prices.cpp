/*
 * Turns a costume index into its price and registers the three prices as fields.
 */
#include "frontend/beast_prices.h"

int BeastPrices::costume(int index) const {
    switch (index) {
        case 0:
            return beast;
        case 1:
            return secondCostume;
        // Also reached by indexes outside 0 to 2.
        default:
            return thirdCostume;
    }
}

void BeastPrices::describe(fw::Registry<BeastPrices>& r) {
    r.field("beast", &BeastPrices::beast);
    r.field("secondCostume", &BeastPrices::secondCostume);
    r.field("thirdCostume", &BeastPrices::thirdCostume);
}
