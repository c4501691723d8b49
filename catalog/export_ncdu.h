// ncdu's JSON export (format 1.2): [1, 2, {metadata}, [root info, entries...]], a directory as
// an array that begins with its info object, a file as its info object.
#pragma once

#include <memory>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeNcduWriter(platform::ByteSink &out, const ExportOptions &options);

}  // namespace catalog
