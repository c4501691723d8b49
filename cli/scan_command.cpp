/*
 * Runs `scan`: settles options, operands and the source directory first, then has the catalog
 * library read the directory under a progress line that also carries Ctrl+C. Mistakes in the
 * command line end it before anything is read. How the read ended is held in two values,
 * `complete` and `end`, because a cancel during the walk leaves the catalog as it was, while a
 * cancel during hashing leaves a written one with part of its checksums.
 */
#include "cli/scan_command.h"

#include "catalog/catalog_name.h"
#include "cli/archive_listing_options.h"
#include "catalog/checksum_scan.h"
#include "catalog/name_encoding.h"
#include "catalog/scanner.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/scan_source.h"

namespace cli {

int runScan(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options =
      parseOptions(arguments, definitionOf("scan").options, error);
  if (!options) return failWithUsage(streams, error, "scan");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("scan")));
  if (options->operands.size() != 2) return failWithUsage(streams, "scan potřebuje NÁZEV a disk nebo složku", "scan");
  // An existing catalog is read anew under its own name, typed as `list` prints it.
  const std::string name = shelfCatalogNamed(options->operands[0]);
  const std::string &source = options->operands[1];
  const std::string description = options->last("description").value_or("");
  const std::string owner = options->last("owner").value_or("");
  const std::optional<catalog::ArchiveScanOptions> archives = archiveOptionsOf(*options);
  if (!archives) return failWithUsage(streams, "--archives bere jen hodnotu all", "scan");

  const std::optional<std::string> root = scanRootOf(source, error);
  if (!root) return fail(streams, error);

  try {
    catalog::checkCatalogName(name);
    bool complete;
    catalog::ArchiveScanSummary listed;
    // Keeps this value on the path without checksums, so the test for kHashingCancelled cannot
    // hold there.
    catalog::ChecksumScanEnd end = catalog::ChecksumScanEnd::kComplete;
    {
      // The progress line is gone before any message.
      ScanProgress progress(streams.err);
      // A directory is read as the dialog reads the drive whose root it is.
      if (options->has("checksums")) {
        // One object is passed twice, as observer of the walk and of the hashing, so both phases
        // share a single line and a single Ctrl+C.
        end = catalog::createCatalogWithChecksums(*root, name, description, owner, &progress, &progress,
                                                  catalog::defaultHashThreads(), *archives, &listed);
        // Only a cancelled walk counts as incomplete: after kHashingCancelled the catalog is
        // written, so its archives are still reported before the cancel is told.
        complete = end != catalog::ChecksumScanEnd::kWalkCancelled;
      } else {
        complete = catalog::CreateFolderCatalog(*root, name, description, owner, &progress, *archives, &listed);
      }
    }
    if (complete) reportArchives(streams, listed, *archives);
    if (end == catalog::ChecksumScanEnd::kHashingCancelled) {
      fail(streams, "čtení obsahu zrušeno; katalog „" + catalog::displayUtf8(name) +
                        "“ zapsán, kontrolní součty jen u souborů přečtených do té doby");
      return kCancelled;
    }
    if (!complete) {
      fail(streams, "čtení zrušeno; katalog „" + catalog::displayUtf8(name) + "“ nezměněn");
      return kCancelled;
    }
  } catch (const platform::IoError &e) {
    return fail(streams, catalogError(name, e));
  }
  return kFound;
}

}  // namespace cli
