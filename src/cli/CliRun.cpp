#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "cli/GenerateInput.h"
#include "problems/Generators.h"
#include "problems/RandomSource.h"

#include <ostream>

namespace {

constexpr int kRefused = 2;

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator) {
    const CliParse parse = ParseCliOptions(arguments);
    if (!parse.error.empty()) {
        err << "tallowick-cli: " << parse.error << "\n\n" << CliUsage();
        return kRefused;
    }
    const CliOptions& options = parse.options;
    if (options.help) {
        out << CliUsage();
        return 0;
    }
    if (options.version) {
        out << kCliVersion << '\n';
        return 0;
    }

    const InputCheck check =
        CheckGenerateTexts(options.fromText, options.toText, options.countText);
    if (check.fault != InputFault::None) {
        err << check.message << '\n';
        return kRefused;
    }

    GenerationSettings settings;
    settings.problemType = options.problemType;
    settings.rangeFrom = check.input.rangeFrom;
    settings.rangeTo = check.input.rangeTo;
    settings.decimalMode = options.decimalMode;
    settings.fixedPlaces = options.places;
    settings.maxPlaces = options.places;

    RandomSource random(options.seed ? DeterministicClock(*options.seed) : SteadyClock());
    for (std::int32_t i = 0; i < check.input.count; ++i)
        out << MakeProblem(settings, random, decimalSeparator) << '\n';
    out.flush();
    return 0;
}
