// Sizes and places of the settings file as the window takes them, at the edges of 32 bits.
#include "settings/window_bounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(WindowBounds, SidesStayBetweenTheMinimumAndTheScreen) {
  struct Case {
    std::int32_t value;
    int minimum, available, expected;
  };
  const Case cases[] = {
      {800, 450, 1920, 800},  // fits: unchanged
      {100, 450, 1920, 450},  // below the minimum: the minimum
      {-5, 150, 1080, 150},        {kMin, 450, 1920, 450},
      {kMax, 450, 1920, 1920},                             // larger than the screen: the screen's room
      {2000, 450, 1920, 1920},     {kMax, 450, 300, 450},  // a screen smaller than the minimum: the minimum holds
      {kMax, 450, kMax, 16777215},                         // no screen size known: still a size Qt can take
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(settings::boundedWindowSide(c.value, c.minimum, c.available), c.expected);
  }
}

TEST(WindowBounds, PlacesAreAppliedUnchangedUpToQtsLimit) {
  EXPECT_EQ(settings::boundedWindowPlace(-40), -40);  // off the screen: unchanged
  EXPECT_EQ(settings::boundedWindowPlace(100000), 100000);
  EXPECT_EQ(settings::boundedWindowPlace(kMax), settings::kMaxWindowCoordinate);
  EXPECT_EQ(settings::boundedWindowPlace(kMin), -settings::kMaxWindowCoordinate);
  // Place plus any size the window can have stays within 32 bits.
  EXPECT_LT(std::int64_t{settings::kMaxWindowCoordinate} * 2, std::int64_t{kMax});
}

TEST(WindowBounds, ShelfWidthStaysWithinAWindow) {
  EXPECT_EQ(settings::boundedShelfWidth(250), 250);
  EXPECT_EQ(settings::boundedShelfWidth(0), 0);
  EXPECT_EQ(settings::boundedShelfWidth(kMin), 0);
  EXPECT_EQ(settings::boundedShelfWidth(kMax), settings::kMaxWindowCoordinate);
}

}  // namespace
