// Entry of tallowick-cli: prints arithmetic problems, one per line.
#include "cli/CliRun.h"
#include "cli/SystemLocale.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunCli(arguments, std::cout, std::cerr, SystemDecimalSeparator());
}
