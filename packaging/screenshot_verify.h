// The verify window's pictures: a disc verified against its catalog's checksums.
#pragma once

#include <QString>

namespace shot {

// In the working directory, which holds the catalog `name` with its checksums: verifies the
// disc at `disc` in the window, as "Ověřit ..." opens it, and photographs the report, the
// report filtered to what is not v pořádku, and "Vlastnosti" with the last verify, as
// FOLDER/verify_*.png.
int takeVerify(const QString &folder, const std::string &name, const QString &disc);

}  // namespace shot
