// The command lines of the records commands (mark, sheets, pupils): each a
// verb, its options from a table, and the arguments without a name.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TCommandOption {
    std::string_view Name;
    int Values = 0; // 0: a switch
};

struct TCommandSpec {
    std::string_view Verb;
    std::size_t Positionals = 0; // at most this many arguments without a name
    std::span<const TCommandOption> Options;
};

struct TCommandLine {
    const TCommandSpec* Spec = nullptr;
    std::vector<std::string> Positionals;
    std::map<std::string, std::vector<std::string>, std::less<>> Values; // switches: no values
    std::string Error;                                                   // empty when understood

    bool Has(std::string_view name) const { return Values.contains(name); }
    const std::string& Value(std::string_view name, std::size_t i = 0) const {
        return Values.find(name)->second.at(i);
    }
};

// The command the arguments name: the verb is the first argument, or the
// one after --records FILE. Spec is null when they name none.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              std::span<const TCommandSpec> commands);
