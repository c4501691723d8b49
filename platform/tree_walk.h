// The walk over a directory tree, in the order a catalog lists it, fed to a receiver that does
// not know where the tree comes from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dir_enum.h"

namespace platform {

// What a walk reports. The calls come in the order of a catalog: the root's listing begins,
// then each of its entries follows in the file system's order, and a directory's entry is
// followed at once by that directory's whole listing (begin, its entries, end) before the next
// entry of its parent. Every listing that begins also ends, so the calls nest like brackets.
// A directory that is not entered (another file system, a directory already on the path) or
// that cannot be listed, or whose entries cannot be examined, gets a listing with no entries.
class TreeReceiver {
 public:
  virtual ~TreeReceiver() = default;
  // A listing begins: `directory` is the native path of the directory it lists, valid for
  // this call only.
  virtual void beginListing(std::string_view directory) = 0;
  // One entry of the innermost open listing; valid for this call only. "." and ".." never come.
  virtual void entry(const DirEntry &entry) = 0;
  // The innermost open listing ends.
  virtual void endListing() = 0;
};

// A caller's hold on a walk in progress, for a progress line and a cancel button. Both calls
// come on the walking thread and cost the walk nothing worth measuring when they return at
// once; one that hands data to another thread must do its own locking (an atomic flag for the
// cancel request is enough).
class WalkObserver {
 public:
  virtual ~WalkObserver() = default;
  // As each listing begins: the native path of the directory being read and how many entries
  // the receiver has been given so far.
  virtual void reading(std::string_view directory, std::uint64_t entriesSoFar) {
    (void)directory;
    (void)entriesSoFar;
  }
  // Asked before every step of the walk (each entry, each listing's end); true ends the walk
  // at once, with the listings still open left unended.
  virtual bool cancelRequested() { return false; }
  // A directory (native path) that could not be opened or read, with the system's error number:
  // its listing is empty, as the catalog holds one that cannot be read.
  virtual void unreadable(std::string_view directory, int err) {
    (void)directory;
    (void)err;
  }
};

enum class WalkEnd { kComplete, kCancelled };

// Walks the directory `root` (a native path) and everything below it into `receiver`.
//  - It stays on root's file system: a directory on which another file system is mounted (by
//    st_dev, or by the mount table, which also shows bind mounts of the same file system) is
//    an entry with an empty listing. That entry's attributes come from its own file system,
//    so a read-only mount reads dr--- inside a writable root.
//  - A directory that is the same (device and inode) as one on its own path is not entered.
//  - It never recurses on the call stack and holds a bounded number of open directories
//    whatever the depth; paths longer than the system allows are no obstacle.
//  - No permission pattern of a directory changes what is reported for its siblings and
//    their subtrees.
// A directory that may not be read (no permission, vanished, not a directory) is an empty
// listing and no error. Running out of descriptors or memory throws IoError ("Too many open
// files" for descriptors): a walk never reports less than the tree silently.
WalkEnd walkTree(const std::string &root, TreeReceiver &receiver, WalkObserver *observer = nullptr);

}  // namespace platform
