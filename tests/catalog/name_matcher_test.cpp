// The command line's name rules: letters folded in full Unicode, by a to z only, or not at all;
// star patterns, globs beside fnmatch(3) and Python's fnmatch, regular expressions beside
// Python's re; and the look through a whole file, which must never miss a name that matches.
#include "catalog/name_matcher.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/letter_case.h"
#include "catalog/name_encoding.h"

namespace {

using catalog::LetterCase;
using catalog::MatchRules;
using catalog::PatternSyntax;

std::unique_ptr<catalog::NameMatcher> matcher(const std::string &typed, MatchRules rules) {
  std::string error;
  auto made = catalog::NameMatcher::create(typed, rules, error);
  EXPECT_NE(made, nullptr) << error;
  return made;
}

bool matches(const std::string &typed, const std::string &name, MatchRules rules, bool directory = false) {
  const std::string table = directory ? "[" + name + "]" : name;
  return matcher(typed, rules)->matches(table, name);
}

std::string in1250(const std::string &utf8) { return catalog::windows1250FromUtf8(utf8).value(); }

// Czech pairs in either case, each name in UTF-8 and in Windows-1250: found by the terminal's
// rule, by the window's only where a to z decide it, by exact letters only as typed.
TEST(NameMatcher, LetterCaseInBothEncodings) {
  const struct {
    const char *pattern, *name;
    bool unicode, ascii, exact;
  } cases[] = {
      {"červený", "ČERVENÝ.txt", true, false, false},
      {"PÍSEŇ", "Píseň.mp3", true, false, false},
      {"píseň", "Píseň.mp3", true, true, false},  // í and ň are as typed
      {"Píseň", "Píseň.mp3", true, true, true},
      {"ŽLUŤOUČKÝ KŮŇ", "žluťoučký kůň.txt", true, false, false},
      {"readme", "README.TXT", true, true, false},
      {"straße", "STRASSE.doc", true, false, false},
      {"řeka", "ŘEKA", true, false, false},
      {"řeka", "reka", false, false, false},
      {"*.*", "Ďáblice", true, true, true},
      {"ň*Č", "Čeň", true, true, true},
      {"ň*č", "Čeň", true, false, false},
  };
  for (const auto &c : cases) {
    for (const bool windows : {false, true}) {
      const std::string name = windows ? in1250(c.name) : c.name;
      SCOPED_TRACE(std::string(c.pattern) + " / " + c.name + (windows ? " (1250)" : ""));
      EXPECT_EQ(matches(c.pattern, name, {PatternSyntax::kStars, LetterCase::kUnicode}), c.unicode);
      EXPECT_EQ(matches(c.pattern, name, {PatternSyntax::kStars, LetterCase::kAscii}), c.ascii);
      EXPECT_EQ(matches(c.pattern, name, {PatternSyntax::kStars, LetterCase::kExact}), c.exact);
    }
  }
}

// The star rules of the window hold under every letter rule: brackets of directories, a lone
// star, two parts in any order.
TEST(NameMatcher, StarRulesUnderUnicodeCase) {
  const MatchRules unicode{PatternSyntax::kStars, LetterCase::kUnicode};
  EXPECT_TRUE(matches("[", "Fotky", unicode, true));
  EXPECT_FALSE(matches("[", "Fotky", {PatternSyntax::kGlob, LetterCase::kUnicode}, true));
  EXPECT_TRUE(matches("fotky", "FOTKY", {PatternSyntax::kGlob, LetterCase::kUnicode}, true));
  EXPECT_TRUE(matches("B*A", "ab.txt", unicode));
  EXPECT_FALSE(matches("a*b*c", "abc", unicode));
  for (const char *nothing : {"*", "**", ""}) {
    EXPECT_FALSE(matches(nothing, "x", unicode)) << nothing;
    EXPECT_TRUE(matcher(nothing, unicode)->matchesNothing()) << nothing;
    EXPECT_TRUE(matcher(nothing, {PatternSyntax::kStars, LetterCase::kAscii})->matchesNothing()) << nothing;
  }
  EXPECT_FALSE(matcher("*.*", unicode)->matchesNothing());
  EXPECT_FALSE(matcher("*a", unicode)->matchesNothing());
  EXPECT_FALSE(matches("x", "", unicode));
}

struct AsciiCase {
  const char *pattern, *name;
  bool expected;
};

// Whole-name globs without backslashes, as Python's fnmatch.fnmatchcase and fnmatch(3) read them.
const AsciiCase kGlobs[] = {
    {"*.txt", "a.txt", true},       {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
    {"a?c", "ac", false},           {"a?c", "abbc", false},        {"[abc]x", "bx", true},
    {"[!abc]x", "bx", false},       {"[!abc]x", "dx", true},       {"[a-c]*", "cat", true},
    {"[a-c]*", "dog", false},       {"[]a]", "]", true},           {"[]a]", "a", true},
    {"[!]a]", "b", true},           {"[!]a]", "]", false},         {"[a-]", "-", true},
    {"[", "[", true},               {"[a", "[a", true},            {"a[", "a[", true},
    {"*", "", true},                {"*", "anything", true},       {"**a**", "xax", true},
    {"*a*b*c*", "xaybzc", true},    {"*a*b*c*", "xcybza", false},  {"?", "", false},
    {"", "", true},                 {"", "a", false},              {"*.*", "noext", false},
    {"a*", "A", false},             {"[z-a]", "m", false},         {"*[0-9]", "x7", true},
    {"*[0-9]", "x7y", false},       {"a.b", "axb", false},         {"(a)|b", "(a)|b", true},
    {"$^+{}", "$^+{}", true},
};

// Substring searches of ICU expressions on ASCII, as Python's re.search gives them.
const AsciiCase kRegexes[] = {
    {"^a.c$", "abc", true},       {"^a.c$", "abcd", false},  {"b+", "abbbc", true},
    {"\\d{3}", "ab12c", false},   {"\\d{3}", "a123", true},  {"(foo|bar)\\.txt$", "x.bar.txt", true},
    {"[^a-z]", "abc", false},     {"[^a-z]", "ab1", true},   {"\\bword\\b", "a word here", true},
    {"\\bword\\b", "swordfish", false}, {"x*", "", true},     {"^$", "", true},
    {"a{2,}", "caab", true},      {"a{2,}", "cab", false},   {"(?i)ABC", "xabcx", true},
    {"\\.", "abc", false},        {"colou?r", "color", true}, {"[[:digit:]]", "a5", true},
};

// Asks python3 for each case's answer; empty when it is not there.
std::vector<int> pythonAnswers(const std::vector<AsciiCase> &cases, const char *call) {
  // One file per test: ctest runs the tests of this file at once.
  const std::string input =
      testing::TempDir() + "/python_cases_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
  {
    std::ofstream out(input);
    for (const AsciiCase &c : cases) out << c.pattern << '\t' << c.name << '\n';
  }
  const std::string command = std::string("python3 -c 'import sys, re, fnmatch\n"
                                          "for line in open(sys.argv[1]):\n"
                                          "  p, n = line.rstrip(\"\\n\").split(\"\\t\")\n"
                                          "  print(1 if ") +
                              call + " else 0)' " + input + " 2>/dev/null";
  std::vector<int> answers;
  if (std::FILE *pipe = popen(command.c_str(), "r")) {
    for (int answer; std::fscanf(pipe, "%d", &answer) == 1;) answers.push_back(answer);
    pclose(pipe);
  }
  return answers;
}

TEST(NameMatcher, GlobsAsFnmatch) {
  const std::vector<AsciiCase> cases(std::begin(kGlobs), std::end(kGlobs));
  const MatchRules exact{PatternSyntax::kGlob, LetterCase::kExact};
  for (const AsciiCase &c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(matcher(c.pattern, exact)->matches(c.name, c.name) && *c.name != '\0', c.expected && *c.name != '\0');
    if (*c.name != '\0') {
      EXPECT_EQ(fnmatch(c.pattern, c.name, 0) == 0, c.expected) << "fnmatch(3)";
    }
  }
  const std::vector<int> python = pythonAnswers(cases, "fnmatch.fnmatchcase(n, p)");
  if (python.empty()) GTEST_SKIP() << "no python3 to compare with";
  ASSERT_EQ(python.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(python[i] == 1, cases[i].expected) << cases[i].pattern << " / " << cases[i].name << " (Python)";
}

TEST(NameMatcher, GlobEscapesAndCase) {
  const MatchRules unicode{PatternSyntax::kGlob, LetterCase::kUnicode};
  const struct {
    const char *pattern, *name;
  } escapes[] = {{"\\*", "*"}, {"a\\?", "a?"}, {"[\\]]", "]"}, {"\\[x]", "[x]"}};
  for (const auto &e : escapes) {
    EXPECT_TRUE(matches(e.pattern, e.name, unicode)) << e.pattern;
    EXPECT_EQ(fnmatch(e.pattern, e.name, 0), 0) << e.pattern;
  }
  EXPECT_FALSE(matches("\\*", "a", unicode));
  EXPECT_TRUE(matches("*.JPG", "léto.jpg", unicode));
  EXPECT_TRUE(matches("??to.jpg", "léto.jpg", unicode));  // é is one character, not two bytes
  EXPECT_TRUE(matches("??to.jpg", in1250("léto.jpg"), unicode));
  EXPECT_TRUE(matches("[č]*", "Čáp", unicode));
  EXPECT_FALSE(matches("*.JPG", "léto.jpg", {PatternSyntax::kGlob, LetterCase::kExact}));
  EXPECT_TRUE(matches("*.JPG", "léto.jpg", {PatternSyntax::kGlob, LetterCase::kAscii}));
  EXPECT_FALSE(matches("Č*", "čáp", {PatternSyntax::kGlob, LetterCase::kAscii}));
}

TEST(NameMatcher, RegexesAsPythonRe) {
  const std::vector<AsciiCase> cases(std::begin(kRegexes), std::end(kRegexes));
  const MatchRules exact{PatternSyntax::kRegex, LetterCase::kExact};
  for (const AsciiCase &c : cases) {
    if (*c.name == '\0') continue;  // names are never empty
    EXPECT_EQ(matcher(c.pattern, exact)->matches(c.name, c.name), c.expected) << c.pattern << " / " << c.name;
  }
  std::vector<AsciiCase> comparable;
  for (const AsciiCase &c : cases)
    if (std::string(c.pattern) != "[[:digit:]]") comparable.push_back(c);  // a set of letters in Python
  const std::vector<int> python = pythonAnswers(comparable, "re.search(p, n)");
  if (python.empty()) GTEST_SKIP() << "no python3 to compare with";
  ASSERT_EQ(python.size(), comparable.size());
  for (std::size_t i = 0; i < comparable.size(); ++i)
    EXPECT_EQ(python[i] == 1, comparable[i].expected) << comparable[i].pattern << " / " << comparable[i].name;
}

TEST(NameMatcher, RegexCaseAndErrors) {
  EXPECT_TRUE(matches("^píseň\\.", "PÍSEŇ.mp3", {PatternSyntax::kRegex, LetterCase::kUnicode}));
  EXPECT_TRUE(matches("^píseň\\.", in1250("PÍSEŇ.mp3"), {PatternSyntax::kRegex, LetterCase::kUnicode}));
  EXPECT_FALSE(matches("^píseň", "PÍSEŇ.mp3", {PatternSyntax::kRegex, LetterCase::kAscii}));
  EXPECT_TRUE(matches("^PíSEň\\.MP\\d", "písEň.mp3", {PatternSyntax::kRegex, LetterCase::kAscii}));
  EXPECT_FALSE(matches("\\D", "123", {PatternSyntax::kRegex, LetterCase::kAscii}));  // escapes keep their case
  EXPECT_FALSE(matches("^píseň", "PÍSEŇ", {PatternSyntax::kRegex, LetterCase::kExact}));
  std::string error;
  EXPECT_EQ(catalog::NameMatcher::create("(", {PatternSyntax::kRegex, LetterCase::kUnicode}, error), nullptr);
  EXPECT_NE(error.find("neplatný regulární výraz „(“"), std::string::npos) << error;
}

// Looking through a file never misses a name that matches, also where a letter outside ASCII
// folds to ASCII (the Kelvin sign, ß, the long s, the ligature ﬁ), and skips a file without it.
TEST(NameMatcher, LookingThroughAFileMissesNoMatch) {
  const struct {
    const char *pattern, *name;
    PatternSyntax syntax;
  } cases[] = {
      {"kelvin", "\u212Aelvin.txt", PatternSyntax::kStars}, {"strasse", "Straße", PatternSyntax::kStars},
      {"*sum*", "\u017Fum.txt", PatternSyntax::kGlob},      {"profile", "pro\uFB01le", PatternSyntax::kStars},
      {"červený", "ČERVENÝ", PatternSyntax::kStars},        {"*ČERVENÝ*", "červený", PatternSyntax::kGlob},
      {"readme", "README", PatternSyntax::kStars},          {"read*.t?t", "ReadMe.TXT", PatternSyntax::kGlob},
      {"kelvin", "\u212Aelvin.txt", PatternSyntax::kRegex}, {"strasse", "Straße", PatternSyntax::kRegex},
      {"profile", "pro\uFB01le", PatternSyntax::kRegex},     {"ČERVENÝ", "červený", PatternSyntax::kRegex},
  };
  for (const auto &c : cases) {
    for (const bool windows : {false, true}) {
      const std::optional<std::string> name1250 = catalog::windows1250FromUtf8(c.name);
      if (windows && !name1250) continue;
      const std::string name = windows ? *name1250 : c.name;
      const std::string file = "popis\r\n\r\n" + name + "\r\n7\r\n1.1.2000\r\n -a--\r\n\r\n";
      SCOPED_TRACE(std::string(c.pattern) + " / " + c.name + (windows ? " (1250)" : ""));
      auto m = matcher(c.pattern, {c.syntax, LetterCase::kUnicode});
      ASSERT_TRUE(m->matches(name, name));
      EXPECT_TRUE(m->mayMatchIn(file));
      EXPECT_FALSE(m->mayMatchIn("popis\r\n\r\n0.bin\r\n7\r\n1.1.2000\r\n -a--\r\n\r\n"));
    }
  }
  // An expression of more than plain text is never looked for in a file.
  EXPECT_TRUE(matcher("x+", {PatternSyntax::kRegex, LetterCase::kUnicode})->mayMatchIn("nothing"));
  EXPECT_TRUE(matcher("a|x", {PatternSyntax::kRegex, LetterCase::kUnicode})->mayMatchIn("nothing"));
}

// The characters that fold to ASCII from beyond it are exactly those the look through a file
// leaves aside.
TEST(NameMatcher, AsciiFoldedFromBeyondAscii) {
  catalog::CaseFolder folder(LetterCase::kUnicode);
  std::string found;
  for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    char utf8[5] = {};
    if (c < 0x800) {
      utf8[0] = char(0xC0 | (c >> 6)), utf8[1] = char(0x80 | (c & 63));
    } else if (c < 0x10000) {
      utf8[0] = char(0xE0 | (c >> 12)), utf8[1] = char(0x80 | ((c >> 6) & 63)), utf8[2] = char(0x80 | (c & 63));
    } else {
      utf8[0] = char(0xF0 | (c >> 18)), utf8[1] = char(0x80 | ((c >> 12) & 63));
      utf8[2] = char(0x80 | ((c >> 6) & 63)), utf8[3] = char(0x80 | (c & 63));
    }
    for (const char byte : folder.fold(utf8))
      if (static_cast<unsigned char>(byte) < 0x80 && found.find(byte) == std::string::npos) found += byte;
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, catalog::kFoldedFromBeyondAscii);
}

}  // namespace

namespace {

// The places a pattern colours in a shown name, as [begin, end) byte ranges marked in the text.
std::string marked(const std::string &typed, MatchRules rules, const std::string &name) {
  std::string text = name;
  std::vector<catalog::TextSpan> spans = matcher(typed, rules)->matchedSpans(name);
  std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) { return a.begin > b.begin; });
  for (const catalog::TextSpan &span : spans) text.insert(span.end, "]").insert(span.begin, "[");
  return text;
}

TEST(NameMatcherSpans, EachSyntaxMarksWhatItMatched) {
  const MatchRules unicode{}, ascii{PatternSyntax::kStars, LetterCase::kAscii},
      exact{PatternSyntax::kStars, LetterCase::kExact}, glob{PatternSyntax::kGlob, LetterCase::kUnicode},
      regex{PatternSyntax::kRegex, LetterCase::kUnicode};
  const struct {
    const char *typed;
    MatchRules rules;
    const char *name, *out;
  } cases[] = {
      {"červen", unicode, "Píseň o ČERVENÉ.mp3", "Píseň o [ČERVEN]É.mp3"},
      {"píseň*mp3", unicode, "Píseň o ČERVENÉ.mp3", "[Píseň] o ČERVENÉ.[mp3]"},
      {"strasse", unicode, "Große Straße.txt", "Große [Straße].txt"},  // ß folds to ss
      {"IO", ascii, "io.sys", "[io].sys"},
      {"Č", ascii, "č.txt", "č.txt"},  // the window's rule: only a to z fold
      {"o", exact, "Oko", "Ok[o]"},
      {"*.*", unicode, "a.txt", "a.txt"},
      {"*.mp3", glob, "song.mp3", "[song.mp3]"},
      {"e.", regex, "Píseň ČERVENÉ", "Pís[eň] Č[ER]V[EN]É"},
      {"n$", regex, "ňn", "ň[n]"},
  };
  for (const auto &c : cases) EXPECT_EQ(marked(c.typed, c.rules, c.name), c.out) << c.typed << " in " << c.name;
}

}  // namespace
