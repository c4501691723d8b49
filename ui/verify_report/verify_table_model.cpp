/*
 * Serves the findings of a verify report to a table view, one row for each, read straight from the
 * report that setReport points the model at.
 */
#include "ui/verify_report/verify_table_model.h"

#include <QLocale>

#include "ui/controls/report_table.h"
#include "ui/controls/text_codec.h"

namespace {

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

void VerifyTableModel::setReport(const catalog::VerifyReport *report) {
  // The pointer changes inside a reset, so a view drops its old indexes and asks for the row count
  // anew.
  beginResetModel();
  m_report = report;
  endResetModel();
}

int VerifyTableModel::rowCount(const QModelIndex &parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() || !m_report ? 0 : int(m_report->findings.size());
}

int VerifyTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant VerifyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char *const kCaptions[] = {"Druh", "Cesta", "Velikost", "Chyba čtení"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString::fromUtf8(kCaptions[section]);
}

QVariant VerifyTableModel::data(const QModelIndex &index, int role) const {
  const catalog::VerifyFinding &f = m_report->findings[std::size_t(index.row())];
  // The same number the window gives each kind in setKinds, here as text and for whichever column
  // is asked.
  if (role == ui::ReportTable::kKindRole) return QString::number(int(f.kind));
  if (role == Qt::TextAlignmentRole && index.column() == kSize) return int(Qt::AlignRight | Qt::AlignVCenter);
  // A path shortened in the middle to its column's width is whole in the tooltip.
  if (role == Qt::ToolTipRole && (index.column() == kPath || index.column() == kError)) return data(index, Qt::DisplayRole);
  if (role != Qt::DisplayRole && role != ui::ReportTable::kSortRole) return {};
  // Sorting gets raw numbers for kind and size: as text "10" would come before "9".
  const bool sort = role == ui::ReportTable::kSortRole;
  switch (index.column()) {
    case kKind:
      return sort ? QVariant(int(f.kind)) : QVariant(utf8(catalog::verifyKindText(f.kind)));
    case kPath:
      return ui::decodePathForDisplay(f.path, '/');
    case kSize:
      return sort ? QVariant(qulonglong(f.size)) : QVariant(QLocale(QLocale::Czech).toString(qulonglong(f.size)));
    case kError:
      // The offset and message are told of unreadable files only; other kinds leave the cell
      // empty.
      if (f.kind != catalog::VerifyKind::kUnreadable) return QString();
      return QStringLiteral("bajt %1: %2").arg(f.errorOffset).arg(QString::fromStdString(f.errorMessage));
  }
  return {};
}
