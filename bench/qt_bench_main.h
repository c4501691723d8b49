// The main of a benchmark that needs a QApplication: offscreen unless a platform is chosen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// Runs the registered benchmarks inside an application. `setUp` prepares what every benchmark
// shares once the application exists (false ends the run with exit code 1); `beforeExit`
// releases widgets that must go while the application still exists.
inline int runQtBenchmarks(int argc, char **argv, const std::function<void()> &beforeExit = {},
                           const std::function<bool()> &setUp = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (setUp && !setUp()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (beforeExit) beforeExit();
  benchmark::Shutdown();
  return 0;
}
