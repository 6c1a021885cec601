#pragma once

#include <benchmark/benchmark.h>

// Runs the registered benchmarks, then `report`, which prints the ratios measured in this same
// run; the report's result is the exit status.
template <class Report> int RunBenchmarksThenReport(int argc, char** argv, Report report) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const int status = report();
    benchmark::Shutdown();
    return status;
}
