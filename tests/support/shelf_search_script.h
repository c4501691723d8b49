// An interleaving of a shelf search, written down as a script: the points its threads pass (and
// the test's own steps) in the order they must come. A thread that reaches a point of the script
// waits until every step before it has been passed; points that the script does not name pass at
// once. A step marked held keeps its thread at the point until every later step has been passed:
// what the thread did before the point is done, what it does after is not yet. So one run
// follows one chosen interleaving, whatever the machine's timing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "catalog/shelf_search.h"

namespace testsupport {

struct SearchPoint {
  enum Kind { Checking, Checked, Announcing, Announced, HandedIn, TestStep } kind;
  std::size_t at = 0;     // the catalog; for Announcing and Announced the count of merged catalogs
  std::size_t found = 0;  // for Checking and Checked: the catalog's hits so far
  bool held = false;

  bool sameAs(const SearchPoint &other) const { return kind == other.kind && at == other.at && found == other.found; }
  SearchPoint holding() const {
    SearchPoint point = *this;
    point.held = true;
    return point;
  }

  static SearchPoint checking(std::size_t catalog, std::size_t found) { return {Checking, catalog, found}; }
  static SearchPoint checked(std::size_t catalog, std::size_t found) { return {Checked, catalog, found}; }
  static SearchPoint announcing(std::size_t merged) { return {Announcing, merged}; }
  static SearchPoint announced(std::size_t merged) { return {Announced, merged}; }
  static SearchPoint handedIn(std::size_t catalog) { return {HandedIn, catalog}; }
  static SearchPoint testStep(std::size_t number) { return {TestStep, number}; }

  std::string text() const {
    static const char *const kNames[] = {"checking", "checked", "announcing", "announced", "handed in", "test step"};
    return std::string(kNames[kind]) + " " + std::to_string(at) +
           (kind == Checking || kind == Checked ? " with " + std::to_string(found) + " found" : "");
  }
};

class SearchScript : public catalog::ShelfSearchHooks {
 public:
  explicit SearchScript(std::vector<SearchPoint> steps) : m_steps(std::move(steps)) {}

  void checking(std::size_t catalog, std::size_t found) override { pass(SearchPoint::checking(catalog, found)); }
  void checked(std::size_t catalog, std::size_t found) override { pass(SearchPoint::checked(catalog, found)); }
  void announcing(std::size_t merged) override { pass(SearchPoint::announcing(merged)); }
  void announced(std::size_t merged) override { pass(SearchPoint::announced(merged)); }
  void handedIn(std::size_t catalog) override { pass(SearchPoint::handedIn(catalog)); }

  // The test's own step `number` of the script: waits for its turn, then does `what`.
  void testStep(std::size_t number, const std::function<void()> &what) { pass(SearchPoint::testStep(number), what); }

  // Empty when every step came in its turn; else the first that did not.
  std::string stalledAt() const {
    std::lock_guard lock(m_mutex);
    return m_next == m_steps.size() ? std::string() : m_steps[m_next].text();
  }

 private:
  void pass(const SearchPoint &point, const std::function<void()> &what = {}) {
    std::unique_lock lock(m_mutex);
    std::size_t step = m_next;
    while (step < m_steps.size() && !m_steps[step].sameAs(point)) ++step;
    if (step == m_steps.size()) {
      if (what) what();
      return;
    }
    waitUntil(lock, [&] { return m_next == step; });
    if (what) what();
    if (m_next == step) ++m_next;
    m_turn.notify_all();
    if (m_steps[step].held) waitUntil(lock, [&] { return m_next == m_steps.size(); });
  }

  template <typename Condition>
  void waitUntil(std::unique_lock<std::mutex> &lock, Condition condition) {
    // Not a measure of time: a script that the search can never follow would hang the test.
    if (!m_turn.wait_for(lock, std::chrono::minutes(2), [&] { return condition() || m_abandoned; })) m_abandoned = true;
    m_turn.notify_all();
  }

  const std::vector<SearchPoint> m_steps;
  mutable std::mutex m_mutex;
  std::condition_variable m_turn;
  std::size_t m_next = 0;  // the step whose turn it is
  bool m_abandoned = false;
};

}  // namespace testsupport
