// Everything's file list (EFU): CSV with the header Filename,Size,Date Modified,Attributes,
// UTF-8 with a byte-order mark, CR LF; full paths under the catalog's name, dates as FILETIME,
// attributes as the sum of the Windows bits.
#pragma once

#include <memory>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeEfuWriter(platform::ByteSink &out);

// A FILETIME: 100-nanosecond intervals since 1601-01-01 UTC.
std::uint64_t fileTimeOf(std::time_t t);

}  // namespace catalog
