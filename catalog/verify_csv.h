// A verify's report as CSV (RFC 4180), for a spreadsheet.
#pragma once

#include "catalog/diff_report.h"
#include "catalog/disc_verify.h"

namespace catalog {

// The header `kind,path,size,offset,error`, then a line a file of the report, v pořádku too;
// offset and error only for a nečitelný one. Paths decoded for display (UTF-8).
void writeVerifyCsv(const VerifyReport &report, const LineSink &line);

}  // namespace catalog
