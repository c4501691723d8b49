/*
 * Builds the progress line from plain numbers, without any state between calls. The amounts always
 * appear; the speed and then the time left are added as the numbers allow.
 */
#include "catalog/hash_progress.h"

#include <cstdio>

namespace catalog {

std::string byteAmountText(std::uint64_t bytes) {
  static const char *const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  double amount = static_cast<double>(bytes);
  std::size_t unit = 0;
  // 1536 bytes become "1,5 KiB". TiB is the last unit, so larger amounts just grow: 2^50 bytes
  // give "1024 TiB".
  while (amount >= 1024 && unit + 1 < std::size(kUnits)) {
    amount /= 1024;
    ++unit;
  }
  char text[32];
  if (unit == 0 || amount >= 10)
    std::snprintf(text, sizeof text, "%.0f %s", amount, kUnits[unit]);
  else
    std::snprintf(text, sizeof text, "%.1f %s", amount, kUnits[unit]);
  std::string result = text;
  for (char &c : result)
    if (c == '.') c = ',';  // the Czech decimal comma
  return result;
}

std::string hashProgressText(std::uint64_t done, std::uint64_t total, double seconds) {
  std::string text = "Kontrolní součty: " + byteAmountText(done) + " z " + byteAmountText(total);
  // Keeps both divisions below from a zero divisor: the seconds here, the speed later.
  if (done == 0 || seconds <= 0) return text;
  const double speed = static_cast<double>(done) / seconds;
  text += ", " + byteAmountText(static_cast<std::uint64_t>(speed)) + "/s";
  // The subtraction is unsigned and would wrap if done passed total.
  if (total > done) {
    // Adding 0.5 before the cut rounds to the nearest second; 3725 seconds then show as 1:02:05,
    // 125 as 2:05.
    const auto left = static_cast<std::uint64_t>(static_cast<double>(total - done) / speed + 0.5);
    char clock[32];
    if (left >= 3600)
      std::snprintf(clock, sizeof clock, "%llu:%02llu:%02llu", static_cast<unsigned long long>(left / 3600),
                    static_cast<unsigned long long>(left / 60 % 60), static_cast<unsigned long long>(left % 60));
    else
      std::snprintf(clock, sizeof clock, "%llu:%02llu", static_cast<unsigned long long>(left / 60),
                    static_cast<unsigned long long>(left % 60));
    text += ", zbývá " + std::string(clock);
  }
  return text;
}

}  // namespace catalog
