// The README's short tour: one picture of each window of the program.
#pragma once

#include <QString>

namespace shot {

// Reads the folders of `tree` into catalogs and photographs each window as a user meets it, its
// frame included, as FOLDER/tour_*.png: the main window, the new-catalog dialog, the search with
// its filter row, "Duplicity", the change report of an update and "Vlastnosti". The first folder
// of `tree` is the disc that the tour opens and updates (its files change on the way).
int takeTour(const QString &tree, const QString &folder);

}  // namespace shot
