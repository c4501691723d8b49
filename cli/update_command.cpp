/*
 * Runs `update`: reads a source anew into a catalog that has to exist already and prints the
 * difference between the two versions. Options, format and source are settled before the catalog
 * is touched. The update tells its end through three variables, `outcome`, `hashingCancelled` and
 * `refusedEmpty`, and the tests after it go from the most specific to the general, so their order
 * matters.
 */
#include "cli/update_command.h"

#include "catalog/catalog_files.h"
#include "catalog/catalog_name.h"
#include "catalog/catalog_update.h"
#include "catalog/checksum_scan.h"
#include "catalog/disc_card_scan.h"
#include "catalog/name_encoding.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "cli/archive_listing_options.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/diff_command.h"
#include "cli/failure_text.h"
#include "cli/options.h"
#include "cli/scan_source.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace cli {

int runUpdate(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, definitionOf("update").options, error);
  if (!options) return failWithUsage(streams, error, "update");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("update")));
  // Needed only for the report at the very end, but resolved here so that a wrong name fails
  // before a long read.
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("update"), error);
  if (!format) return fail(streams, error);
  if (options->operands.size() != 2) return fail(streams, "update potřebuje JMÉNO katalogu a jednotku nebo složku");
  const std::string name = shelfCatalogNamed(options->operands[0]);
  const std::optional<std::string> root = scanRootOf(options->operands[1], error);
  if (!root) return fail(streams, error);
  const bool force = options->has("force");
  const std::optional<catalog::ArchiveScanOptions> archives = archiveOptionsOf(*options);
  if (!archives) return failWithUsage(streams, "--archives bere jen hodnotu all", "update");
  try {
    const std::string catalogFile = catalog::catalogFileFor(name);
    // Asked before the header is read, so that a mistyped name gets the hint at `scan` instead of
    // a file error.
    if (!platform::nameIsTaken(catalogFile))
      return fail(streams, "katalog „" + catalog::displayUtf8(name) + "“ neexistuje (nový vytvoří scan)");
    // The header's texts are passed back into the update for whichever option is not given.
    // value_or looks only at presence, so an option given with an empty text replaces the old one.
    const auto [description, owner] = catalog::ReadCatalogHeader(catalogFile);
    bool refusedEmpty = false;
    bool hashingCancelled = false;
    std::optional<catalog::UpdateOutcome> outcome;
    catalog::ArchiveScanSummary listed;
    {
      // The progress line is gone before the report.
      ScanProgress progress(streams.err);
      const catalog::ChecksumUpdate wanted{options->has("checksums"), options->has("rehash"),
                                           catalog::defaultHashThreads(), force};
      outcome = catalog::updateCatalogWithChecksums(
          name, options->last("description").value_or(description), options->last("owner").value_or(owner), *root,
          wanted, &progress, &progress,
          [&] {
            // Runs when the read found nothing although the catalog has entries. The return value
            // decides whether the empty result may replace it, and the flag remembers a refusal
            // for the message below.
            refusedEmpty = !force;
            return force;
          },
          hashingCancelled, *archives, &listed);
    }
    if (outcome) reportArchives(streams, listed, *archives);
    // The catalog has been replaced in this case, yet the command ends here with kCancelled and
    // prints no difference.
    if (hashingCancelled) {
      fail(streams, "čtení obsahu zrušeno; katalog „" + catalog::displayUtf8(name) +
                        "“ aktualizován, kontrolní součty jen u souborů přečtených do té doby");
      return kCancelled;
    }
    // Tested ahead of the missing outcome, so that a refused empty read is told as such and not as
    // a Ctrl+C.
    if (refusedEmpty)
      return fail(streams, "čtení nenašlo nic, katalog má položky: ponechán beze změny (nahradit: --force)");
    // With a refusal ruled out above, no outcome means a cancelled read. The lines below
    // dereference `outcome` and rely on this return.
    if (!outcome) {
      fail(streams, "čtení zrušeno; katalog „" + catalog::displayUtf8(name) + "“ nezměněn");
      return kCancelled;
    }
    // The catalog is the new version: the report stands, and only the backup's trouble is told.
    if (outcome->backupNotKept)
      fail(streams, "katalog „" + catalog::displayUtf8(name) + "“ je nahrazen novou verzí, ale předchozí verze " +
                        "nezůstala jako záloha (" + failureReason(*outcome->backupNotKept) + "); čeká v „" +
                        catalog::displayUtf8(catalog::CatalogFiles(name).pendingOf("")) + "“");
    // The exit status is that of the report alone; a backup that was not kept is told but does not
    // change it.
    return printDiffReport(outcome->diff, *format, streams, true);
  } catch (const platform::IoError &e) {
    return fail(streams, catalogError(name, e));
  } catch (const catalog::OtherDiscError &e) {
    return fail(streams, std::string(e.what()) + ": ponechán beze změny (načíst jiný disk: --force)");
  } catch (const catalog::ChecksumFileError &e) {
    return fail(streams, std::string(e.what()) + "; katalog nezměněn");
  }
}

}  // namespace cli
