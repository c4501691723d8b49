/*
 * Writes one catalog in a chosen export format, to a file or to the command's output stream. The
 * arguments are checked first, and a check that fails returns before a byte is exported. With -o
 * the export is handed the target's name; without it StreamSink passes the bytes on to stdio. Both
 * routes report trouble by exceptions, which runExport turns into messages.
 */
#include "cli/export_command.h"

#include <cerrno>
#include <optional>

#include "catalog/export_catalog.h"
#include "catalog/output_file.h"
#include "cli/catalog_names.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/failure_text.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "platform/io_error.h"

namespace cli {

namespace {

// The export's bytes on the command's output stream.
class StreamSink : public platform::ByteSink {
 public:
  explicit StreamSink(std::FILE *out) : m_out(out) {}
  void write(std::string_view bytes) override {
    // A short count is a failure; errno is read at once, before another call can change it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size()) throw platform::IoError::fromErrno(errno);
  }
  void finish() override {
    // fwrite may have done no more than fill stdio's buffer, so a full disc can first show here.
    if (std::fflush(m_out) != 0) throw platform::IoError::fromErrno(errno);
  }

 private:
  // Borrowed: the sink flushes the stream but does not close it.
  std::FILE *m_out;
};

}  // namespace

int runExport(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  // Without a result the command is already settled, and `status` holds the code to return.
  const std::optional<ParsedOptions> options = parseSubcommand(arguments, definitionOf("export").options, helpOf(definitionOf("export")), streams, status);
  if (!options) return status;
  if (options->operands.size() != 1) return fail(streams, "export potřebuje právě jedno JMÉNO katalogu");
  std::string error;
  const std::optional<std::string> formatName = chosenFormatName(*options, definitionOf("export"), error, true);
  if (!formatName) return fail(streams, error);
  // Dereferenced unchecked: a name that chosenFormatName accepts must be one exportFormatNamed
  // knows, so the two have to change together.
  const catalog::ExportFormat format = *catalog::exportFormatNamed(*formatName);
  const std::string name = shelfCatalogNamed(options->operands.front());
  catalog::ExportOptions how;
  how.archives = options->has("archives");
  if (how.archives && !catalog::exportFormatTakesArchives(format))
    return fail(streams, "--archives jen pro formáty ncdu a csv");
  // gzip's rule: compressed bytes are for a file or a pipe, never for a terminal to show.
  if (catalog::exportFormatInfo(format).compressed && !options->has("output") && streams.outToTerminal)
    return fail(streams, "komprimovaná data se do terminálu nevypisují: přesměrujte výstup nebo zadejte -o SOUBOR");
  try {
    if (const std::optional<std::string> target = options->last("output")) {
      catalog::exportCatalogToFile(name, format, *target, how);
    } else {
      StreamSink out(streams.out);
      catalog::exportCatalog(name, format, out, how);
    }
  } catch (const catalog::OutputIsCatalogFile &e) {
    return fail(streams, "výstup „" + e.target() + "“ je soubor katalogu poličky: export ho nepřepíše (zvolte jiné jméno)");
  } catch (const platform::IoError &e) {
    // Output that could not be written is told once, by the program's check of its output.
    if (std::ferror(streams.out)) return kFailure;
    const std::optional<std::string> target = options->last("output");
    // Reading the catalog and writing the target can throw the same type, so the file named in the
    // error tells them apart. With -o out.csv an error about out.csv is told as the output's; one
    // about another file, or without -o, as the catalog's.
    if (target && e.file() == *target) return fail(streams, pathFailure("výstup", *target, e));
    return fail(streams, catalogError(name, e));
  }
  return kFound;
}

}  // namespace cli
