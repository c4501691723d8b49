/*
 * Turns a verify's findings into CSV rows and hands each to the caller's sink, adding no line end
 * of its own.
 */
#include "catalog/verify_csv.h"

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"

namespace catalog {

void writeVerifyCsv(const VerifyReport &report, const LineSink &line) {
  line("kind,path,size,offset,error");
  for (const VerifyFinding &f : report.findings) {
    // The other kinds get two empty fields at the end, so every row has five.
    const bool unreadable = f.kind == VerifyKind::kUnreadable;
    std::string row = csvField(verifyKindText(f.kind));
    for (const std::string &field : {displayUtf8(f.path), std::to_string(f.size),
                                     unreadable ? std::to_string(f.errorOffset) : std::string(),
                                     unreadable ? f.errorMessage : std::string()})
      row.append(",").append(csvField(field));
    line(row);
  }
}

}  // namespace catalog
