// The one seam between where a catalog's tree comes from (a scan, an import, a catalog file read
// again) and where it goes (the catalog writer, the exports, a version to compare, the
// duplicates passes, the facts of a catalog, the record table).
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace catalog {

struct CatalogRecord;

// The two header lines of a catalog, as stored.
struct TreeHeader {
  std::string_view description;
  std::string_view owner;
};

// One entry in the form a catalog file stores it. The views are valid for the call only.
struct TreeEntry {
  std::string_view name;        // as stored, without brackets
  std::string_view sizeLine;    // the size line as stored ("0" for a directory a scan wrote)
  std::string_view date;        // the date text as stored
  std::string_view attr;        // the attribute letters as stored
  bool directory = false;       // its listing follows at once
  std::string_view parentPath;  // the catalog path of its listing: "" or "A\B\" (bytes)
  // The record as a catalog file gave it, where the tree is read from one: its fields as the
  // record table keeps them, for a sink that fills the table without converting them again.
  const CatalogRecord *record = nullptr;
};

// Receives a tree in catalog order: begin(), then the root listing, in which every directory's
// entry is followed at once by its own listing and every listing is closed by endListing(), the
// root's included; then finish(). A tree read from a damaged or cut file may finish with
// listings left open. A sink that needs no more says so with done(); its source may still send
// a few calls, which it ignores.
class TreeSink {
 public:
  virtual ~TreeSink() = default;
  virtual void begin(const TreeHeader &header) { (void)header; }
  virtual void entry(const TreeEntry &entry) = 0;
  virtual void endListing() = 0;
  virtual void finish() {}

  bool wantsMore() const { return !m_done; }

 protected:
  void done() { m_done = true; }

 private:
  bool m_done = false;
};

// Hands every call on to each of several sinks, in order: one scan written and compared at once.
class TreeTee : public TreeSink {
 public:
  TreeTee(std::initializer_list<TreeSink *> sinks) : m_sinks(sinks) {}
  void begin(const TreeHeader &header) override {
    for (TreeSink *sink : m_sinks) sink->begin(header);
  }
  void entry(const TreeEntry &entry) override {
    for (TreeSink *sink : m_sinks) sink->entry(entry);
  }
  void endListing() override {
    for (TreeSink *sink : m_sinks) sink->endListing();
  }
  void finish() override {
    for (TreeSink *sink : m_sinks) sink->finish();
  }

 private:
  std::vector<TreeSink *> m_sinks;
};

}  // namespace catalog
