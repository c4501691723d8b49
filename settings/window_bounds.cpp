/*
 * Clamps stored 32-bit numbers to window limits by comparison alone, keeping no state.
 */
#include "settings/window_bounds.h"

#include <algorithm>

namespace settings {

int boundedWindowSide(std::int32_t value, int minimum, int available) {
  // std::clamp is undefined when its bounds cross, hence the outer max: minimum 400 with available
  // 300 gives 400.
  return std::clamp<std::int32_t>(value, minimum, std::max(minimum, std::min(available, kMaxWindowCoordinate)));
}

int boundedWindowPlace(std::int32_t value) {
  return std::clamp<std::int32_t>(value, -kMaxWindowCoordinate, kMaxWindowCoordinate);
}

int boundedShelfWidth(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, kMaxWindowCoordinate); }

}  // namespace settings
