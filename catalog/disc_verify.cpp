/*
 * Compares three lists: the stored checksums, the paths in the catalog and the files a walk finds
 * on the disc. verifyDisc() picks the files still to be read and hashes them through a
 * VerifyRecorder, which judges each plain file as it is done and saves the state for a later
 * resume. The report is then built separately, in the checksums' order, from the new hashes and
 * the findings of an earlier, stopped run. The state file is written last, from the finished
 * report or from the recorder.
 */
#include "catalog/disc_verify.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "catalog/catalog_name.h"
#include "catalog/catalog_replay.h"
#include "catalog/catalog_writer.h"
#include "catalog/checksum_file.h"
#include "catalog/checksum_scan.h"
#include "catalog/text_fields.h"
#include "catalog/tree_sink.h"
#include "catalog/verify_state.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

// The catalog's files as "A/B/name" in the names the catalog stores.
class StoredPaths : public TreeSink {
 public:
  void entry(const TreeEntry &entry) override {
    if (entry.directory) return;
    std::string path(entry.parentPath);
    for (char &c : path)
      if (c == '\\') c = '/';
    // No separator is added, as parentPath brings its own at the end: "A\B\" and "x.txt" give
    // "A/B/x.txt".
    path.append(entry.name);
    m_paths.insert(std::move(path));
  }
  void endListing() override {}
  bool has(const std::string &path) const { return m_paths.count(path) != 0; }

 private:
  std::unordered_set<std::string> m_paths;
};

// A disc path in the names the catalog stores for it.
std::string storedPath(std::string_view relative) {
  std::string path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = relative.find('/', start);
    // Names are converted one by one so that the slashes between them stay. For the last name the
    // length is npos, which substr takes as the rest of the string.
    path += storedEntryName(relative.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return path;
    path += '/';
    start = slash + 1;
  }
}

// The order of the tests decides the kind. With the same size and mtime, another digest means
// kDamaged; if the size went from 100 to 120, the file is kChanged and the digests are not
// compared.
VerifyFinding findingOf(const FileChecksum &stored, const FileChecksum *now) {
  VerifyFinding f;
  f.path = stored.path;
  f.size = stored.size;
  if (now == nullptr) {
    f.kind = VerifyKind::kMissing;
    return f;
  }
  f.size = now->size;
  // Tested before size and digest, since a file that could not be read through has no digest to
  // judge by.
  if (!now->readable) {
    f.kind = VerifyKind::kUnreadable;
    f.errorMessage = now->errorMessage;
    f.errorOffset = now->errorOffset;
  } else if (now->size != stored.size || now->mtime != stored.mtime) {
    f.kind = VerifyKind::kChanged;
  } else {
    f.kind = now->digest == stored.digest ? VerifyKind::kOk : VerifyKind::kDamaged;
  }
  return f;
}

// Passes a run's progress on, keeps the findings of the files read, and now and then puts the
// state of the verify, as stopped, beside the catalog, so that a kill loses little.
class VerifyRecorder : public HashObserver {
 public:
  // `name` and `sums` are held by reference and must outlive the recorder; the state is its own
  // copy, so findings of a resumed run are carried into the next save.
  VerifyRecorder(const std::string &name, VerifyState state, const std::vector<const FileChecksum *> &sums,
                 HashObserver *next, bool keepState)
      : m_name(name), m_state(std::move(state)), m_sums(sums), m_next(next), m_keepState(keepState) {}

  void starting(std::uint64_t totalBytes) override {
    if (m_next) m_next->starting(totalBytes);
  }
  void bytesRead(std::uint64_t total) override {
    if (m_next) m_next->bytesRead(total);
  }
  bool cancelRequested() override {
    if (m_next && m_next->cancelRequested()) return true;
    if (m_keepState && std::chrono::steady_clock::now() - m_lastSave >= kSaveEvery) {
      // Set before the write, so a failing save is tried again after kSaveEvery and not at the
      // very next poll.
      m_lastSave = std::chrono::steady_clock::now();
      try {
        writeVerifyState(m_name, stopped());
      } catch (const platform::IoError &) {
        // Kept at the next chance, or when the verify stops.
      }
    }
    return false;
  }
  void fileDone(std::size_t index, const HashOutcome &outcome) override {
    if (m_next) m_next->fileDone(index, outcome);
    // Anything but a plain file adds no finding and no count to the saved state.
    if (!outcome.plainFile) return;
    // The path stays empty here: findingOf() takes it from the stored checksum.
    FileChecksum now;
    now.size = outcome.stamp.size;
    now.mtime = outcome.stamp.mtime;
    now.readable = outcome.readable;
    now.digest = outcome.digest;
    now.errorMessage = outcome.errorMessage;
    now.errorOffset = outcome.errorOffset;
    VerifyFinding f = findingOf(*m_sums[index], &now);
    // The count and the finding change under one lock, so stopped() cannot copy one without the
    // other.
    const std::lock_guard<std::mutex> hold(m_lock);
    ++m_state.counts[static_cast<std::size_t>(f.kind)];
    m_state.checked.push_back(std::move(f));
  }
  // The state of the verify stopped now.
  VerifyState stopped() {
    const std::lock_guard<std::mutex> hold(m_lock);
    VerifyState state = m_state;
    state.saved = std::time(nullptr);
    state.complete = false;
    return state;
  }

 private:
  static constexpr std::chrono::seconds kSaveEvery{2};
  const std::string &m_name;
  VerifyState m_state;
  const std::vector<const FileChecksum *> &m_sums;
  HashObserver *m_next;
  const bool m_keepState;
  std::chrono::steady_clock::time_point m_lastSave = std::chrono::steady_clock::now();
  std::mutex m_lock;
};

// The state a verify begins from: a stopped one's when resuming, else a fresh one. A damaged
// state is never replaced: its message goes to `stateError`; resuming refuses it.
VerifyState startingState(const std::string &name, bool resume, bool &resumed, std::string &stateError) {
  VerifyState state;
  state.started = std::time(nullptr);
  resumed = false;
  std::optional<VerifyState> last;
  try {
    last = readVerifyState(name);
  } catch (const VerifyStateError &e) {
    if (resume) throw;
    stateError = e.what();
    return state;
  }
  // Without `resume` a stopped state is passed over too, and the new run's first save replaces it.
  if (!resume || !last || last->complete) return state;
  resumed = true;
  state = std::move(*last);
  return state;
}

// A stopped verify keeps what it read; a complete one only its date and counts.
void keepState(const std::string &name, VerifyReport &report, VerifyRecorder &recorder, std::time_t started) {
  VerifyState state;
  if (report.complete) {
    state.started = started;
    state.saved = std::time(nullptr);
    state.complete = true;
    state.counts = report.counts;
  } else {
    // The recorder's state holds the findings a resume needs, those of earlier runs among them.
    state = recorder.stopped();
  }
  try {
    writeVerifyState(name, state);
  } catch (const platform::IoError &e) {
    report.stateError = e.what();
  }
}

}  // namespace

std::string_view verifyKindText(VerifyKind kind) {
  // Indexed by VerifyKind, so the order must follow the enum: kMissing is 3 and gives "chybí".
  static constexpr std::string_view kTexts[kVerifyKinds] = {"v pořádku", "poškozený", "změněný",
                                                            "chybí",     "nový",      "nečitelný"};
  return kTexts[static_cast<std::size_t>(kind)];
}

std::string verifyCountsText(const VerifyCounts &counts) {
  std::string text;
  for (std::size_t k = 0; k < kVerifyKinds; ++k)
    text += (k ? ", " : "") + std::string(verifyKindText(static_cast<VerifyKind>(k))) + ": " + std::to_string(counts[k]);
  return text;
}

std::string verifyCountsJson(const VerifyCounts &counts) {
  std::string text = "{";
  for (std::size_t k = 0; k < kVerifyKinds; ++k)
    text += (k ? "," : "") + jsonString(verifyKindText(static_cast<VerifyKind>(k))) + ":" + std::to_string(counts[k]);
  return text + "}";
}

bool VerifyReport::allGood() const {
  // Starts at 1 to skip kOk; a single new file is enough to make the result false.
  for (std::size_t k = 1; k < kVerifyKinds; ++k)
    if (counts[k] != 0) return false;
  return complete;
}

VerifyReport verifyDisc(const std::string &name, const std::string &root, unsigned threads,
                        platform::WalkObserver *walkObserver, HashObserver *hashObserver, bool resume) {
  const std::vector<FileChecksum> stored = readChecksumFile(checksumFileFor(name));
  StoredPaths catalogPaths;
  replayCatalog(catalogFileFor(name), catalogPaths);
  VerifyReport report;
  const VerifyState begun = startingState(name, resume, report.resumed, report.stateError);
  std::unordered_map<std::string_view, const VerifyFinding *> checkedBefore;
  // The keys and pointers look into `begun`, which therefore has to stay unchanged until the
  // report is built.
  for (const VerifyFinding &f : begun.checked) checkedBefore.emplace(f.path, &f);
  DiscFileCollector disc;
  // Returns before a recorder exists, so a state saved by an earlier run stays on disk for another
  // resume.
  if (platform::walkTree(root, disc, walkObserver) == platform::WalkEnd::kCancelled) {
    report.complete = false;
    return report;
  }
  std::unordered_map<std::string_view, const DiscFile *> onDisc;
  for (const DiscFile &file : disc.files()) onDisc.emplace(file.relative, &file);
  std::unordered_set<std::string_view> known;
  std::vector<DiscFile> toRead;
  std::vector<const FileChecksum *> toReadSums;
  for (const FileChecksum &sum : stored) {
    // Paths whose checksum is unreadable go in as well, or the last loop could take them for new
    // files.
    known.insert(sum.path);
    const auto found = onDisc.find(sum.path);
    if (sum.readable && found != onDisc.end() && !checkedBefore.count(sum.path)) {
      // Both lists grow together: the recorder uses a file's index in toRead to find its checksum
      // in toReadSums.
      toRead.push_back(*found->second);
      toReadSums.push_back(&sum);
    }
  }
  bool cancelled = false;
  VerifyRecorder recorder(name, begun, toReadSums, hashObserver, report.stateError.empty());
  const std::vector<FileChecksum> now = hashDiscFiles(toRead, threads, &recorder, cancelled);
  std::unordered_map<std::string_view, const FileChecksum *> read;
  for (const FileChecksum &sum : now) read.emplace(sum.path, &sum);
  const auto add = [&report](VerifyFinding &&f) {
    ++report.counts[static_cast<std::size_t>(f.kind)];
    report.findings.push_back(std::move(f));
  };
  for (const FileChecksum &sum : stored) {
    const bool present = onDisc.count(sum.path) != 0;
    // Asked before the earlier findings, so a file read in the stopped run but gone by now is
    // reported as missing.
    if (!present) {
      add(findingOf(sum, nullptr));
    } else if (const auto before = checkedBefore.find(sum.path); before != checkedBefore.end()) {
      add(VerifyFinding(*before->second));
    } else if (sum.readable) {
      const auto found = read.find(sum.path);
      // A file with no result, such as one not reached before a cancel, is left out of the report.
      if (found != read.end()) add(findingOf(sum, found->second));
    }
  }
  for (const DiscFile &file : disc.files()) {
    // A file the catalog lists without a checksum is not new, hence the second lookup, made in the
    // catalog's form of the path.
    if (known.count(file.relative) || catalogPaths.has(storedPath(file.relative))) continue;
    VerifyFinding f;
    f.kind = VerifyKind::kNew;
    f.path = file.relative;
    f.size = file.size;
    add(std::move(f));
  }
  report.complete = !cancelled;
  // A state that could not be read is left as it is; the recorder was told the same through its
  // last argument.
  if (report.stateError.empty()) keepState(name, report, recorder, begun.started);
  return report;
}

}  // namespace catalog
