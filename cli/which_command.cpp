/*
 * Turns the single operand into a folder, looks up the mounted volume that holds it, and prints,
 * one per line, the catalogs matched by that volume's UUID, label and capacity. A failed step
 * returns before any name is printed.
 */
#include "cli/which_command.h"

#include "catalog/disc_card_shelf.h"
#include "catalog/name_encoding.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "platform/drives.h"
#include "platform/volume_facts.h"

namespace cli {

namespace {

// A drive letter ("E", "e:", "E:\") as its root; any other text is a path.
std::string folderOf(const std::string &operand) {
  // A lone letter counts as a drive, so a folder named "e" must be given as "./e", while "E:foto"
  // stays a path. The cast keeps isalpha defined for bytes above 127.
  const bool letter = !operand.empty() && std::isalpha(static_cast<unsigned char>(operand[0])) &&
                      (operand.size() == 1 || operand.substr(1) == ":" || operand.substr(1) == ":\\" || operand.substr(1) == ":/");
  return letter ? platform::drives().rootOf(operand[0]) : operand;
}

}  // namespace

int runWhich(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const CommandDefinition &definition = definitionOf("which");
  const std::optional<ParsedOptions> options = parseSubcommand(arguments, definition.options, helpOf(definition), streams, status);
  if (!options) return status;
  if (options->operands.size() != 1) return failWithUsage(streams, "which potřebuje právě jeden přípojný bod nebo písmeno", "which");
  const std::string folder = folderOf(options->operands[0]);
  // An empty operand ends here too, since folderOf hands it back unchanged.
  if (folder.empty()) return fail(streams, "jednotka „" + options->operands[0] + "“ nemá kořen");
  const platform::VolumeFacts facts = platform::volumeFactsOf(folder);
  if (facts.mountPoint.empty()) return fail(streams, "„" + catalog::displayUtf8(folder) + "“ není na žádném připojeném svazku");
  const std::vector<std::string> names = catalog::catalogsOfVolume({facts.uuid, facts.label, facts.capacity});
  for (const std::string &name : names) {
    const std::string line = catalog::displayUtf8(name) + '\n';
    std::fwrite(line.data(), 1, line.size(), streams.out);
  }
  // With no match nothing is printed, so the status alone tells the caller.
  return names.empty() ? kNothing : kFound;
}

}  // namespace cli
