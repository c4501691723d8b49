// What scan and update list of a disc's archives (--archives=all, --no-archives), and what they
// tell of the listing at the end.
#pragma once

#include <optional>

#include "catalog/archive_scan.h"
#include "cli/command.h"
#include "cli/options.h"

namespace cli {

// The listing the options ask for; nullopt for a value of --archives that is none.
std::optional<catalog::ArchiveScanOptions> archiveOptionsOf(const ParsedOptions &options);

// What a user must know of the listing: the archives that could not be read or were cut short.
// Told as failures are, though the scan itself stands.
void reportArchives(Streams &streams, const catalog::ArchiveScanSummary &summary,
                    const catalog::ArchiveScanOptions &options);

}  // namespace cli
