// The main of a benchmark that needs a QApplication: offscreen unless a platform is chosen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// Runs the registered benchmarks inside an application; `beforeExit` releases widgets that must
// go while the application still exists.
inline int runQtBenchmarks(int argc, char **argv, const std::function<void()> &beforeExit = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (beforeExit) beforeExit();
  benchmark::Shutdown();
  return 0;
}
