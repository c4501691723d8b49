// Verifying a disc against its catalog's checksums: every file that has one is read again, in
// the medium's order, and sorted by what became of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/content_hasher.h"
#include "platform/tree_walk.h"

namespace catalog {

enum class VerifyKind { kOk, kDamaged, kChanged, kMissing, kNew, kUnreadable };
inline constexpr std::size_t kVerifyKinds = 6;

// "v pořádku", "poškozený", "změněný", "chybí", "nový", "nečitelný".
std::string_view verifyKindText(VerifyKind kind);

using VerifyCounts = std::array<std::uint64_t, kVerifyKinds>;

// "v pořádku: 7, poškozený: 1, změněný: 0, chybí: 0, nový: 0, nečitelný: 0"
std::string verifyCountsText(const VerifyCounts &counts);
// {"v pořádku":7,"poškozený":1,...}
std::string verifyCountsJson(const VerifyCounts &counts);

struct VerifyFinding {
  VerifyKind kind = VerifyKind::kOk;
  std::string path;               // relative to the disc's root, "/" between names
  std::uint64_t size = 0;         // on the disc (for chybí: in the checksums)
  std::string errorMessage;       // nečitelný: the system's message
  std::uint64_t errorOffset = 0;  // and the byte where reading failed
};

struct VerifyReport {
  std::vector<VerifyFinding> findings;  // in the checksums' order, the new files last
  VerifyCounts counts{};
  bool complete = true;  // false when cancelled: the files not read yet have no finding
  bool resumed = false;  // a stopped verify was continued
  std::string stateError;  // why the verify's state could not be kept (NAME.cd.verify), if so
  bool allGood() const;
};

// Verifies the disc at `root` (a native path) against the checksums of the catalog `name`:
// v pořádku (same content), poškozený (the content differs while size and date are the same),
// změněný (size or date differ), chybí, nový (on the disc, not in the catalog), nečitelný (a read
// error; the rest goes on). Files that could not be read when they were hashed have no checksum
// to verify and are only looked for. Throws ChecksumFileError for a damaged side file and
// platform::IoError (no side file: "File not found").
// The verify's state is kept beside the catalog (verify_state.h): now and then while it reads,
// and when it stops or ends. With `resume`, a stopped verify goes on: the files it had read are
// not read again and keep their findings, so the report is that of an unbroken verify; a
// damaged state then throws VerifyStateError.
VerifyReport verifyDisc(const std::string &name, const std::string &root, unsigned threads,
                        platform::WalkObserver *walkObserver, HashObserver *hashObserver, bool resume = false);

}  // namespace catalog
