/*
 * Runs `watch`: waits for changes of the mount table and deals with each disc that appears until
 * Ctrl+C. onMounted finds out whether the disc belongs to a catalog and passes it to readKnownDisc
 * or readNewDisc, which call runUpdate or runScan with an argument list as if it had been typed.
 * Discs are read one at a time inside the loop, so further changes are taken up only when a read
 * has ended.
 */
#include "cli/watch_command.h"

#include <optional>

#include "catalog/catalog_name.h"
#include "catalog/mounted_disc.h"
#include "catalog/name_encoding.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/scan_command.h"
#include "cli/update_command.h"
#include "platform/io_error.h"
#include "platform/mount_watch.h"
#include "platform/terminal.h"

namespace cli {

namespace {

// How long a wait for the mount table may last before the end is asked for again: a signal that
// comes just before the wait starts does not wake it.
constexpr int kWakeMs = 1000;

// The two switches are independent: with `update` alone, a new disc is announced but not read, and
// the other way round for a known one.
struct WatchActions {
  bool scanNew = false;
  bool update = false;
  std::string owner;
};

// Flushes each line, as output to a pipe or a file would otherwise sit in the buffer while the
// watch goes on.
void say(Streams &streams, const std::string &line) {
  std::fputs((line + "\n").c_str(), streams.out);
  std::fflush(streams.out);
}

void readNewDisc(const platform::MountInfo &mount, const std::string &label, const WatchActions &actions,
                 Streams &streams) {
  const std::string name = catalog::freeCatalogName(label);
  std::vector<std::string> arguments;
  if (!actions.owner.empty()) arguments.insert(arguments.end(), {"--owner", actions.owner});
  // The "--" keeps a name made from a label such as "-x" from being parsed as an option.
  arguments.insert(arguments.end(), {"--", name, mount.target});
  // For any other status runScan has already told the reason itself, so nothing is added here.
  if (runScan(arguments, streams) == kFound)
    say(streams, "nový disk " + catalog::displayUtf8(mount.target) + ": katalog „" + catalog::displayUtf8(name) + "“ zapsán");
}

void readKnownDisc(const platform::MountInfo &mount, const std::string &name, const WatchActions &actions,
                   Streams &streams) {
  const std::string shown = "disk " + catalog::displayUtf8(mount.target) + " je katalog „" + catalog::displayUtf8(name) + "“";
  if (!actions.update) return say(streams, shown + " (bez --update se nečte)");
  say(streams, shown + ": aktualizace");
  // The status is dropped on purpose of the loop: a failed or cancelled update has printed its own
  // message and does not by itself end the watch.
  runUpdate({"--", name, mount.target}, streams);
  std::fflush(streams.out);  // the report reaches a journal now, not at the end of the watch
}

void onMounted(const platform::MountInfo &mount, const WatchActions &actions, Streams &streams) {
  try {
    const catalog::MountedDisc disc = catalog::mountedDiscAt(mount.target);
    if (disc.catalog)
      readKnownDisc(mount, *disc.catalog, actions, streams);
    else if (actions.scanNew)
      readNewDisc(mount, disc.label, actions, streams);
    else
      say(streams, "nový disk " + catalog::displayUtf8(mount.target) + " (bez --scan-new se nečte)");
  } catch (const platform::IoError &e) {
    // One disc that cannot be read stops no other.
    fail(streams, "disk „" + catalog::displayUtf8(mount.target) + "“: " + e.what());
  }
}

}  // namespace

int runWatch(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const std::optional<ParsedOptions> options =
      parseSubcommand(arguments, definitionOf("watch").options, helpOf(definitionOf("watch")), streams, status);
  if (!options) return status;
  if (!options->operands.empty()) return failWithUsage(streams, "příkaz watch nebere argumenty", "watch");
  // Filled by position, so the order here must follow the order of the fields in WatchActions; the
  // first two are both bool and a swap would compile.
  WatchActions actions{options->has("scan-new"), options->has("update"), options->last("owner").value_or("")};
  // Neither asked for: new discs are read, as the command is there for.
  if (!actions.scanNew && !actions.update) actions.scanNew = true;
  try {
    const platform::InterruptRequest interrupt;
    platform::MountWatch watch;
    say(streams, "sleduji připojené disky (konec: Ctrl+C)");
    while (!interrupt.requested()) {
      const platform::MountChanges changes = watch.wait(kWakeMs);
      // Departures are told before arrivals, so a disc exchanged at one mount point reads as
      // removed and then mounted.
      for (const platform::MountInfo &mount : changes.disappeared)
        if (platform::isDiscMount(mount)) say(streams, "odpojen " + catalog::displayUtf8(mount.target));
      // The interrupt is asked for again before each disc, as reading one can take long and the
      // rest of the same batch should not be started after Ctrl+C.
      for (const platform::MountInfo &mount : changes.appeared)
        if (platform::isDiscMount(mount) && !interrupt.requested()) onMounted(mount, actions, streams);
    }
  } catch (const platform::IoError &e) {
    return fail(streams, std::string("tabulku připojení nelze číst: ") + e.what());
  }
  say(streams, "sledování skončilo");
  return kFound;
}

}  // namespace cli
