// The command line of tallowick-cli: arguments made of the input, split at
// NUL bytes. The parser only ever answers with options or an error text;
// what it accepts lies within the documented limits; and an accepted
// command without files runs to a status of 0 or 2 (problems are drawn for
// it, so the range, count and decimals checks are fuzzed with it).
#include "FuzzInput.h"
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "problems/NumberText.h"

#include <QGuiApplication>
#include <QLocale>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    const TCliParse parse = ParseCliOptions(arguments);
    if (!parse.Error.empty())
        return 0;
    const TCliOptions& options = parse.Options;
    if (options.Dpi < 10 || options.Dpi > 1200)
        fuzz::Fault("dpi out of range accepted");
    if (options.places < 1 || options.places > 15)
        fuzz::Fault("places out of range accepted");
    if (static_cast<int>(options.problemType) < 0 ||
        static_cast<int>(options.problemType) >= ProblemTypeCount)
        fuzz::Fault("unknown type accepted");
    if (options.OpenDocx && !options.DocxFile)
        fuzz::Fault("--open accepted without --docx");
    if (options.CountText.starts_with('-'))
        fuzz::Fault("negative count accepted");
    for (const auto* file : {&options.PdfFile, &options.PngDir, &options.DocxFile})
        if (*file && (*file)->empty())
            fuzz::Fault("empty file name accepted");

    // Run what writes no file and draws few problems.
    if (options.PdfFile || options.PngDir || options.DocxFile)
        return 0;
    const auto count = ParseWholeNumber(options.CountText);
    if (count && *count > 2000)
        return 0;
    std::ostringstream out, err;
    const int status = RunCli(arguments, out, err, ".", QLocale::c());
    if (status != 0 && status != 2)
        fuzz::Fault("status other than 0 or 2 without files");
    if (status == 2 && err.str().empty())
        fuzz::Fault("refused without a message");
    return 0;
}
