#include "catalog/output_file.h"

#include "catalog/catalog_files.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

bool isShelfFamilyFile(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view fileName = slash == std::string::npos ? path : std::string_view(path).substr(slash + 1);
  return isCatalogFamilyFileName(fileName) && platform::liesInWorkingDirectory(path);
}

// The output's own sink: what fails in it is about the target, so that an error of what is
// being written out (a catalog that cannot be read) is never blamed on the output, nor the
// other way round.
class TargetSink : public platform::ByteSink {
 public:
  TargetSink(platform::ByteSink &out, const std::string &target) : m_out(out), m_target(target) {}
  void write(std::string_view bytes) override {
    try {
      m_out.write(bytes);
    } catch (const platform::IoError &e) {
      throw e.about(m_target);
    }
  }
  void finish() override {
    try {
      m_out.finish();
    } catch (const platform::IoError &e) {
      throw e.about(m_target);
    }
  }

 private:
  platform::ByteSink &m_out;
  const std::string &m_target;
};

}  // namespace

OutputIsCatalogFile::OutputIsCatalogFile(std::string target)
    : platform::IoError(platform::kAccessDenied), m_target(std::move(target)) {}

void checkOutputTarget(const std::string &target) {
  // The name itself (a link named P.cd is a catalog of the shelf) and the file it leads to.
  if (isShelfFamilyFile(target) || isShelfFamilyFile(platform::writeTargetOf(target)))
    throw OutputIsCatalogFile(target);
}

void replaceOutputFile(const std::string &target, bool gzip,
                       const std::function<void(platform::ByteSink &)> &writeBytes) {
  checkOutputTarget(target);
  bool inWriter = false;  // an error that `writeBytes` throws past the sink is not the target's
  try {
    platform::replaceFileBytes(
        target, gzip,
        [&](platform::ByteSink &out) {
          TargetSink sink(out, target);
          inWriter = true;
          writeBytes(sink);
          inWriter = false;
        },
        platform::FileReplacement::kRefuseUnwritable);
  } catch (const platform::IoError &e) {
    if (inWriter || !e.file().empty()) throw;
    throw e.about(target);
  }
}

void replaceOutputTextFile(const std::string &target, const std::function<void(platform::TextWriter &)> &writeLines) {
  checkOutputTarget(target);
  try {
    platform::replaceTextFile(target, writeLines, platform::FileReplacement::kRefuseUnwritable);
  } catch (const platform::IoError &e) {
    if (!e.file().empty()) throw;
    throw e.about(target);
  }
}

}  // namespace catalog
