/*
 * Parses a records command line against a table of command specs. It finds the verb (first, or
 * after --records FILE or --records=FILE) and looks it up. It then walks every other argument,
 * reading named options through ReadOption and the remaining words as positionals, up to the
 * spec's limit. Parsing stops at the first refusal with a translated message in Error. Spec stays
 * set in that case, so the caller can tell a known verb with a bad line from a line that names no
 * records command.
 */
#include "cli/CliCommandLine.h"

#include <QCoreApplication>

namespace {

// Looks the text up in the "cli" translation context and puts the argument in place of %1.
std::string Said(const char* text, const std::string& argument) {
    return QCoreApplication::translate("cli", text)
        .arg(QString::fromStdString(argument))
        .toStdString();
}

const TCommandSpec* CommandOf(const std::string& verb, std::span<const TCommandSpec> commands) {
    for (const TCommandSpec& command : commands)
        if (command.Verb == verb)
            return &command;
    return nullptr;
}

const TCommandOption* OptionOf(std::string_view name, const TCommandSpec& command) {
    for (const TCommandOption& option : command.Options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

// Where the verb stands: first, or after --records FILE; none when absent.
std::size_t VerbIndex(const std::vector<std::string>& arguments) {
    // For example, {"--records", "r.sqlite", "mark", "AB12"} gives 2, and {"--records=r.sqlite",
    // "mark"} gives 1. A lone "--records" gives 0, so it is looked up as a verb and matches none.
    if (arguments.size() >= 2 && arguments[0].starts_with("--records="))
        return 1;
    if (arguments.size() >= 3 && arguments[0] == "--records")
        return 2;
    return 0;
}

// Reads one named option from `i` on; false with the error set when refused.
bool ReadOption(const std::vector<std::string>& arguments, std::size_t& i, TCommandLine& line) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const TCommandOption* option = OptionOf(name, *line.Spec);
    // The name ends at the first '=', so "--wrong=3,7" is --wrong with the value "3,7". Only
    // options that take exactly one value accept the '=' form: a switch or --rename given with '='
    // is refused as unknown.
    if (!option || (option->Values != 1 && equals != std::string::npos)) {
        line.Error = Said(QT_TRANSLATE_NOOP("cli", "unknown option '%1'"), argument);
        return false;
    }
    // This check must come before Values[name], because operator[] inserts the key. A switch is
    // stored as a key with no values, and Has sees it by that key alone.
    if (line.Has(name)) {
        line.Error = Said(QT_TRANSLATE_NOOP("cli", "%1 is given twice"), name);
        return false;
    }
    std::vector<std::string>& values = line.Values[name];
    if (equals != std::string::npos) {
        values.push_back(argument.substr(equals + 1));
        return true;
    }
    // Otherwise the values come from the following arguments, and i moves past them. They are
    // taken as they are, even when they begin with "--"; "--rename A B" takes two.
    for (int k = 0; k < option->Values; ++k) {
        if (i + 1 >= arguments.size()) {
            line.Error = Said(QT_TRANSLATE_NOOP("cli", "%1 needs a value"), name);
            return false;
        }
        values.push_back(arguments[++i]);
    }
    return true;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              std::span<const TCommandSpec> commands) {
    TCommandLine line;
    const std::size_t verb = VerbIndex(arguments);
    // An empty line or an unknown verb returns with Spec null and no error.
    if (verb >= arguments.size() || !(line.Spec = CommandOf(arguments[verb], commands)))
        return line;
    // The arguments before the verb are parsed like the rest, so a --records given ahead of the
    // verb still lands in Values. Only the verb's own index is skipped.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i == verb)
            continue;
        const std::string& argument = arguments[i];
        if (argument.starts_with("--")) {
            if (!ReadOption(arguments, i, line))
                return line;
        } else if (argument.starts_with('-') || line.Positionals.size() >= line.Spec->Positionals) {
            line.Error = Said(argument.starts_with('-')
                                  ? QT_TRANSLATE_NOOP("cli", "unknown option '%1'")
                                  : QT_TRANSLATE_NOOP("cli", "unexpected argument '%1'"),
                              argument);
            return line;
        } else {
            line.Positionals.push_back(argument);
        }
    }
    return line;
}
