/*
 * Draws by weight, walking down the table.
 */
#include "standin/rules/Dice.h"

#include <functional>
#include <numeric>

namespace slot::standin {

int Dice::draw(std::span<const Weighted> table)
{
    int ticket =
        below(std::transform_reduce(table.begin(), table.end(), 0, std::plus(), std::mem_fn(&Weighted::weight)));
    // With weights 50 and 18, ticket 60 passes the first entry, becomes 10 and stops at the
    // second.
    auto entry = table.begin();
    for (; ticket >= entry->weight; ++entry)
        ticket -= entry->weight;
    return entry->value;
}

} // namespace slot::standin
