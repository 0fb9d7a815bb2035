#include "core/Scope.h"

namespace slot {
namespace {

Script once(Duration delay, Callback callback)
{
    co_await wait(delay);
    callback();
}

Script repeatedly(Duration period, Callback callback)
{
    while (true) {
        co_await wait(period);
        callback();
    }
}

} // namespace

void Scope::run(Script script)
{
    std::erase_if(strands_, [](const auto& strand) { return strand->ended; });
    std::move(script).startOn(*strands_.emplace_back(std::make_shared<Strand>(clock_)));
}

void Scope::restart(Script script)
{
    clear();
    run(std::move(script));
}

void Scope::after(Duration delay, Callback callback)
{
    run(once(delay, std::move(callback)));
}

void Scope::every(Duration period, Callback callback)
{
    run(repeatedly(period, std::move(callback)));
}

void Scope::clear()
{
    const auto handles = std::exchange(handles_, {});
    for (const auto& strand : std::exchange(strands_, {}))
        strand->ended = true;
}

} // namespace slot
