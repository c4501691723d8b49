// The card of the disc a catalog was read from, NAME.cd.card: UTF-8 lines "key=value" that a
// person may read and edit, the version line first, "#" lines as comments.
//
//   diskarta-card=1
//   label=ZALOHA_2026          the program's facts, written afresh by every scan and update
//   uuid=3f1c…  fstype=ext4  model=…  serial=…  capacity=BYTES  free=BYTES
//   scanned=2027-01-04T21:18:45Z  scan-seconds=12.3  source=/media/zaloha  program=1.4.0
//   location=Krabice 3         the user's fields, which the program only changes when asked
//   lent-to=Petr  lent-since=2027-01-02  note=…  tags=fotky, rodina
//
// One key a line. A value is the rest of the line after the first "="; "\\", "\n" and "\r" write
// a backslash, LF and CR, "\xHH" a byte that is not UTF-8 (such as a Windows-1250 name of the
// source). A rewrite changes values where they stand and keeps every other line (comments and
// keys of later versions) in its place and order. Lines end with LF.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileReplacement;
}  // namespace platform

namespace catalog {

inline constexpr std::string_view kDiscCardEnding = ".card";

// The keys, in the order of a new card.
namespace card_key {
inline constexpr std::string_view kVersion = "diskarta-card";
inline constexpr std::string_view kLabel = "label";
inline constexpr std::string_view kUuid = "uuid";
inline constexpr std::string_view kFsType = "fstype";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kSerial = "serial";
inline constexpr std::string_view kCapacity = "capacity";
inline constexpr std::string_view kFree = "free";
inline constexpr std::string_view kScanned = "scanned";
inline constexpr std::string_view kScanSeconds = "scan-seconds";
inline constexpr std::string_view kSource = "source";
inline constexpr std::string_view kFolder = "folder";
inline constexpr std::string_view kProgram = "program";
inline constexpr std::string_view kLocation = "location";
inline constexpr std::string_view kLentTo = "lent-to";
inline constexpr std::string_view kLentSince = "lent-since";
inline constexpr std::string_view kNote = "note";
inline constexpr std::string_view kTags = "tags";
}  // namespace card_key

// A field of the card with its Czech caption, as the window and the command line show it.
struct UserCardField {
  std::string_view key;
  std::string_view caption;
};
// The program's facts: label to program, in a new card's order.
const std::vector<UserCardField> &cardFactFields();
// location, lent-to, lent-since, note, tags, in that order.
const std::vector<UserCardField> &userCardFields();
// The field of a user's key; nullptr for a key that is no user's field.
const UserCardField *userCardField(std::string_view key);

// What the program learns of a volume at a scan. Empty texts and nullopt are facts unknown.
struct DiscFacts {
  std::string label;
  std::string uuid;
  std::string fsType;
  std::string model;
  std::string serial;
  std::optional<std::uint64_t> capacity;
  std::optional<std::uint64_t> freeBytes;
  std::optional<std::time_t> scanned;
  std::optional<std::uint64_t> scanMilliseconds;
  std::string source;          // the path read, bytes as they are
  std::string folder;          // the folder read below the volume's root ("a/b"); "" for the root
  std::string programVersion;
};

class DiscCard {
 public:
  // One line of the card: a key and its value (bytes, unescaped), or a comment kept as it is.
  struct Line {
    std::string key;  // empty: a comment or an empty line, in `text`
    std::string text;
  };

  // A new card: the version line and every known key, empty.
  DiscCard();

  // The value of a key; "" where the card lacks it.
  std::string value(std::string_view key) const;
  bool has(std::string_view key) const;
  // Changes the key's value where it stands; a key the card lacks is put after the nearest key
  // that comes before it in a new card's order, or at the end.
  void set(std::string_view key, std::string_view value);

  // Writes the facts; the user's fields and every other line stay.
  void setFacts(const DiscFacts &facts);
  // The facts as the card tells them.
  DiscFacts facts() const;

  const std::vector<Line> &lines() const { return m_lines; }
  // The card's text, as written to the side file.
  std::string text() const;

  // The card read from a text, and what was wrong with it; never throws. A damaged line is kept
  // as a comment, so that a rewrite loses nothing of it.
  struct Reading;
  static Reading parse(std::string_view text);

 private:
  explicit DiscCard(std::vector<Line> lines) : m_lines(std::move(lines)) {}
  std::vector<Line> m_lines;
};

struct DiscCard::Reading {
  DiscCard card;
  // Czech messages, each naming its line, such as "řádek 4: chybí „=“".
  std::vector<std::string> problems;
};

// The card file of the catalog `name` (NAME.cd.card).
std::string discCardFileFor(std::string_view name);

// A card as read from its file: a missing file is a new card without problems; one that cannot
// be read is a new card and the system's message. Never throws: a card never stops the catalog.
struct DiscCardFile {
  bool exists = false;
  DiscCard card;
  // Czech, each naming the file and the line.
  std::vector<std::string> problems;
};
DiscCardFile readDiscCard(const std::string &path);

// Writes the card's text into a new side file (for CatalogFiles::replaceVersion, or committed
// alone under the catalog's lock). Throws platform::IoError.
void writeDiscCard(platform::FileReplacement &file, const DiscCard &card);

// Who a volume is, for knowing its disc again.
struct VolumeIdentity {
  std::string uuid;
  std::string label;
  std::optional<std::uint64_t> capacity;
};
// Whether the volume is the card's disc: by the UUID where both have one, else by label and
// capacity, both known. A card of a folder below a volume's root is no disc's.
bool cardMatchesVolume(const DiscCard &card, const VolumeIdentity &volume);
// Whether the volume is surely another disc than the card's: both have a UUID, and they differ.
bool cardNamesOtherVolume(const DiscCard &card, std::string_view volumeUuid);

}  // namespace catalog
