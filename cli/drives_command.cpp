/*
 * Prints one line for each drive letter in use, as tab-separated text or as a JSON object.
 * runDrives walks the drive table from A to Z, and driveLine adds the label and UUID that it looks
 * up by the drive's root.
 */
#include "cli/drives_command.h"

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "platform/drives.h"
#include "platform/volume_facts.h"

namespace cli {

namespace {

// The kind of a drive in one word, as scripts compare it.
const char *typeWord(int type) {
  switch (type) {
    case platform::kDriveRemovable: return "removable";
    case platform::kDriveFixed: return "fixed";
    case platform::kDriveRemote: return "remote";
    case platform::kDriveCdRom: return "cdrom";
    case platform::kDriveRamDisk: return "ramdisk";
    default: return "unknown";
  }
}

std::string driveLine(bool json, char letter, const std::string &root, int type) {
  const std::string shown = catalog::displayUtf8(root);
  const platform::VolumeFacts facts = platform::volumeFactsOf(root);
  const std::string label = catalog::displayUtf8(facts.label);
  // Five fields in a fixed order: letter with colon, mount point, type, label, UUID. An empty
  // label or UUID keeps its tab, so the later columns do not move.
  if (!json)
    return std::string(1, letter) + ":\t" + catalog::tsvField(shown) + '\t' + typeWord(type) + '\t' +
           catalog::tsvField(label) + '\t' + catalog::tsvField(facts.uuid) + '\n';
  std::string line = catalog::kJsonObjectStart + std::string("\"letter\":\"") + letter + "\",";
  // Both the raw bytes and the decoded text are passed, since a mount point need not be valid
  // UTF-8 while JSON text must be. The commas around the member are written here.
  catalog::appendJsonBytes(line, "mount_point", root, shown);
  line += ",\"type\":\"" + std::string(typeWord(type)) + "\",";
  catalog::appendJsonBytes(line, "label", facts.label, label);
  return line + ",\"uuid\":" + catalog::jsonString(facts.uuid) + "}\n";
}

}  // namespace

int runDrives(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const std::optional<ParsedOptions> options =
      parseSubcommand(arguments, definitionOf("drives").options, helpOf(definitionOf("drives")), streams, status);
  if (!options) return status;
  if (!options->operands.empty()) return failWithUsage(streams, "příkaz drives nebere argumenty", "drives");
  const std::string format = options->last("format").value_or("text");
  if (format != "text" && format != "json") return failWithUsage(streams, "neznámý formát „" + format + "“", "drives");
  const platform::DriveTable &table = platform::drives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Depends on the order of the type constants: whatever ranks at or below kDriveNoRoot is
    // skipped, so the type of a usable drive must rank above it.
    if (table.typeOf(letter) <= platform::kDriveNoRoot) continue;
    const std::string line = driveLine(format == "json", letter, table.rootOf(letter), table.typeOf(letter));
    std::fwrite(line.data(), 1, line.size(), streams.out);
  }
  // Having no drive to list is no failed search: the status is kFound even when nothing was
  // printed.
  return kFound;
}

}  // namespace cli
