// The pictures of archives in the windows: the browse list inside an archive, and the search
// of every catalog with a member's hit.
#pragma once

#include <QString>

namespace shot {

// Reads each folder of TREE into a catalog (archives listed), opens the first, goes into
// SW/pack.zip and a folder inside it, and photographs the screen as FOLDER/archive_browser.png;
// then searches every catalog for "pláž" and photographs FOLDER/archive_search.png. 0 when all
// pictures were saved.
int takeArchives(const QString &tree, const QString &folder);

}  // namespace shot
