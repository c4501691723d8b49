// The caption tailorings compiled at build time are the ones the rules give: every caption gets
// the same ICU key from the prebuilt image as from its rules compiled now.
#include "catalog/caption_rules.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/caption_collator_images.h"

namespace {

using Collator = std::unique_ptr<UCollator, decltype(&ucol_close)>;

// Asks ICU twice: the call without a buffer only returns the length the key needs, its closing
// zero byte included, and the second fills a vector of just that size.
std::vector<std::uint8_t> keyOf(const UCollator *collator, std::u16string_view caption) {
  const auto *chars = reinterpret_cast<const UChar *>(caption.data());
  std::vector<std::uint8_t> key(size_t(ucol_getSortKey(collator, chars, int32_t(caption.size()), nullptr, 0)));
  ucol_getSortKey(collator, chars, int32_t(caption.size()), key.data(), int32_t(key.size()));
  return key;
}

TEST(CaptionRules, ThePrebuiltImagesOrderAsTheirRules) {
  // Many differ only in case, accent, kind of space or punctuation, where two tailorings could
  // part although they agree on plain letters.
  const std::u16string captions[] = {u"chata",  u"Česko", u"cesta",  u"hora",   u"ŘEKA",  u"řeka",  u"10",
                                     u"9",      u"a b",   u"a\u00A0b", u"a!b",  u"a-b",   u"'a",    u"a\u00ADb",
                                     u"á",      u"ä",     u"Straße", u"ŽÍŽALA", u"cH",    u"a\tb",  u"{x}"};
  UErrorCode status = U_ZERO_ERROR;
  // Declared outside the loop so that it outlives each prebuilt collator, which goes on using it
  // as its base.
  const Collator root(ucol_open("", &status), ucol_close);
  ASSERT_TRUE(U_SUCCESS(status));
  for (const char *language : {"cs_CZ", "", "en_US", "de_DE"}) {
    SCOPED_TRACE(language);
    const std::u16string letters = catalog::captionLetterRules(language);
    const catalog::CaptionCollatorImage image = catalog::prebuiltCaptionCollator(letters);
    ASSERT_NE(image.data, nullptr) << "no image compiled for these letters";
    // An ICU call handed a failed status does nothing, so each language starts from a fresh one.
    status = U_ZERO_ERROR;
    const Collator prebuilt(ucol_openBinary(image.data, image.size, root.get(), &status), ucol_close);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    const Collator compiled(catalog::openCaptionRules(catalog::captionRules(letters)), ucol_close);
    ASSERT_NE(compiled, nullptr);
    // Equal keys give equal order against every other caption, so no pairs need comparing.
    for (const std::u16string &caption : captions) EXPECT_EQ(keyOf(prebuilt.get(), caption), keyOf(compiled.get(), caption));
  }
}

TEST(CaptionRules, ALanguageWithLettersOfItsOwnHasNoImage) {
  const std::u16string slovak = catalog::captionLetterRules("sk_SK");
  // Without letters of its own, a missing image would say nothing about tailored languages.
  ASSERT_FALSE(slovak.empty());
  EXPECT_EQ(catalog::prebuiltCaptionCollator(slovak).data, nullptr);
}

}  // namespace
