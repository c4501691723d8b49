// The bounds within which the settings file's sizes and places are applied to the main window:
// any 32-bit value the file holds comes out as a value the window can take, with no arithmetic
// on it that can overflow. No Qt here; the window supplies what it knows of itself and the screen.
#pragma once

#include <cstdint>

namespace settings {

// The largest size of a window side, and the farthest place of its edge, that is ever applied.
// Qt's own limit of a widget's side; a place beyond it is off every screen all the same, and
// place plus size stay far inside 32 bits.
inline constexpr int kMaxWindowCoordinate = 16777215;

// A window side (width or height, frame included) of `value`: at least the window's `minimum`,
// at most `available`, the room on the screen (when the screen has less room than the minimum,
// the minimum holds).
int boundedWindowSide(std::int32_t value, int minimum, int available);

// A window edge's place on the screen: applied unchanged, off the screen too, within
// kMaxWindowCoordinate either way.
int boundedWindowPlace(std::int32_t value);

// The shelf's width as the splitter is given it: the value read, within 0 and the largest side
// of a window (the splitter itself then keeps both lists at their minimum or more).
int boundedShelfWidth(std::int32_t value);

}  // namespace settings
