// The order of list rows: a locale-aware word comparison of captions.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

// The word comparison of the classic desktop, rebuilt as a tailored ICU collator:
// - blanks and punctuation before digits, digits before letters, in one fixed order
//   (blank, no-break space, TAB, ! " # $ % & ( ) * , . / : ; ? @ [ \ ] ^ _ ` { | } ~ + < = >);
// - letters alphabetically without regard to case, lower case first only on ties, accents after
//   case; in Czech č, ch, ř, š and ž are letters of their own;
// - a hyphen, an apostrophe and control characters count only between captions otherwise
//   equal; a soft hyphen does not count at all; digits compare as characters.
// A locale that names no language (C, POSIX, C.UTF-8) gets the Czech rules: the interface is Czech.
class CaptionCollator {
 public:
  // locale: a locale name such as "cs_CZ" or "en_US.UTF-8"; nullptr for the user's locale
  // (LC_ALL, LC_COLLATE, LANG).
  explicit CaptionCollator(const char *locale = nullptr);
  ~CaptionCollator();
  CaptionCollator(const CaptionCollator &) = delete;
  CaptionCollator &operator=(const CaptionCollator &) = delete;

  // Appends the caption's key (UTF-16) to keys; the plain byte order of two keys (compared as
  // unsigned bytes, as std::string compares) is the order of their captions. Allocates nothing
  // beyond the growth of keys, so one buffer can hold the keys of a whole listing.
  void appendSortKey(std::u16string_view caption, std::string &keys) const;
  // The same for UTF-8 text, such as a name decoded for display.
  void appendSortKeyUtf8(std::string_view caption, std::string &keys) const;
  int compare(std::u16string_view a, std::u16string_view b) const;  // <0, 0, >0

 private:
  struct Impl;
  Impl *m_impl;
};

// The collator of the user's locale, shared by every list; built on first use.
const CaptionCollator &captionCollator();

}  // namespace catalog
