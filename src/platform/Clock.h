// Milliseconds since start, the tick count the selection handle's timing rules use; tests may set it.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

std::int64_t TickCount();
// Replaces the clock (an empty function returns to the real one).
void SetTickSource(std::function<std::int64_t()> source);

} // namespace qm
