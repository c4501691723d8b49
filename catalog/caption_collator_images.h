// The common tailorings of the caption order, compiled by ICU at build time
// (catalog/prebuilt/make_caption_collator_images.cpp): opening one takes microseconds where
// compiling its rules takes milliseconds at every start.
#pragma once

#include <cstdint>
#include <string_view>

namespace catalog {

struct CaptionCollatorImage {
  const std::uint8_t *data = nullptr;  // ucol_cloneBinary's form, for ucol_openBinary over the root
  std::int32_t size = 0;
};

// The image compiled from captionRules(letterRules); empty where none was compiled.
CaptionCollatorImage prebuiltCaptionCollator(std::u16string_view letterRules);

}  // namespace catalog
