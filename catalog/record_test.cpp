/*
 * Answers a search's questions about records from one SearchQuery, built once per test object from
 * the typed pattern and the filter row and reused for each record.
 */
#include "catalog/record_test.h"

namespace catalog {

namespace {

class DialogRecordTest final : public RecordTest {
 public:
  // The query is built from the two members because the parameters are already moved from; members
  // initialise in declaration order, so m_query must stay declared after both.
  DialogRecordTest(std::string typed, SearchFilterSettings filter)
      : m_typed(std::move(typed)), m_filter(std::move(filter)), m_query(m_typed, m_filter) {}

  std::unique_ptr<RecordTest> clone() const override { return std::make_unique<DialogRecordTest>(m_typed, m_filter); }
  bool mayMatchIn(std::string_view fileBytes) const override { return m_query.pattern().mayMatchIn(fileBytes); }
  bool matches(const SearchedRecord &r) override {
    return m_query.matches(r.tableName, r.entry.sizeLine, r.entry.date, r.entry.attr);
  }

 private:
  const std::string m_typed;
  const SearchFilterSettings m_filter;
  SearchQuery m_query;
};

}  // namespace

std::unique_ptr<RecordTest> dialogRecordTest(std::string typedPattern, SearchFilterSettings filter) {
  return std::make_unique<DialogRecordTest>(std::move(typedPattern), std::move(filter));
}

}  // namespace catalog
