// Helpers the benchmark programs share: memory figures of the process, the
// generate request of a worksheet benchmark, and a main() that runs the
// benchmarks inside a headless GUI application.
#pragma once

#include "BenchRun.h"
#include "worksheets/GenerateJob.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in kB, such as VmRSS (now) or VmHWM (the
// largest resident set so far); -1 when it cannot be read.
inline long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ':';
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

// Problems of `type` over 1 to 100, whole operands.
inline worksheets::TGenerateRequest Request(int type, bool topStudent, int count) {
    worksheets::TGenerateRequest request;
    request.StartText = "1";
    request.EndText = "100";
    request.CountText = std::to_string(count);
    request.Type = static_cast<ProblemType>(type);
    request.TopStudent = topStudent;
    return request;
}

// Runs the generate job over 1 to 100 and prepares the worksheet it picks.
inline report::TReport& GenerateAndPrepare(worksheets::TWorksheets& sheets, TRandomSource& random,
                                           int type, bool topStudent, int count) {
    const worksheets::TGenerateResult result = worksheets::RunGenerateJob(
        sheets, Request(type, topStudent, count), random, QStringLiteral("."));
    report::TReport& sheet = sheets.Worksheet(result->Worksheet);
    sheet.PrepareReport();
    return sheet;
}

// Runs the benchmarks named on the command line in a GUI application on
// the offscreen platform (fonts and painting need one); returns the exit
// status.
inline int RunGuiBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}

} // namespace bench
