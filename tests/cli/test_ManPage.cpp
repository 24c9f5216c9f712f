// The manual page tallowick-cli.1 and its Chinese twin are written by hand
// beside --help: these tests fail when an option is added to or removed
// from one and not the others.
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using Names = std::set<std::string>;

// The English page and the Chinese one.
const char* const Pages[] = {TALLOWICK_SOURCE_DIR "/packaging/tallowick-cli.1.in",
                             TALLOWICK_SOURCE_DIR "/packaging/tallowick-cli.zh_CN.1.in"};

std::string ManPage(const char* file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// roff writes a hyphen of an option as "\-".
std::string Unescaped(std::string line) {
    for (std::size_t at = line.find("\\-"); at != std::string::npos; at = line.find("\\-", at))
        line.erase(at, 1);
    return line;
}

Names LongOptions(const std::string& text) {
    static const std::regex option("--[a-z][a-z-]*");
    Names names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

// The options the page documents: the heading line of each ".TP" entry
// under OPTIONS.
Names ManOptions(const std::string& page) {
    std::istringstream in(page);
    Names names;
    bool inOptions = false;
    bool heading = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH"))
            inOptions = line == ".SH OPTIONS";
        else if (inOptions && heading)
            names.merge(LongOptions(Unescaped(line)));
        heading = inOptions && line == ".TP";
    }
    return names;
}

// The options on the lines of the SYNOPSIS section.
Names ManSynopsis(const std::string& page) {
    std::istringstream in(page);
    std::string synopsis;
    bool inSynopsis = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(".SH"))
            inSynopsis = line == ".SH SYNOPSIS";
        else if (inSynopsis)
            synopsis += Unescaped(line) + '\n';
    }
    return LongOptions(synopsis);
}

// The options --help explains: each line that starts with two blanks and
// an option.
Names HelpOptions(const std::string& help) {
    static const std::regex entry("^  (--[a-z][a-z-]*)");
    std::istringstream in(help);
    Names names;
    std::smatch match;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, match, entry))
            names.insert(match[1]);
    return names;
}

// The options of the usage lines at the top of --help, up to the first blank line.
Names HelpUsage(const std::string& help) {
    return LongOptions(help.substr(0, help.find("\n\n")));
}

TEST(ManPage, DocumentsTheOptionsOfHelp) {
    const Names help = HelpOptions(CliUsage());
    // A help text the parsers above no longer read would compare empty lists.
    ASSERT_TRUE(help.contains("--type") && help.contains("--version"));
    for (const char* file : Pages) {
        const std::string page = ManPage(file);
        ASSERT_FALSE(page.empty()) << file << " cannot be read";
        EXPECT_EQ(ManOptions(page), help)
            << "every option of --help needs an entry under OPTIONS of " << file << ", and back";
    }
}

TEST(ManPage, SynopsisHoldsTheUsageOfHelp) {
    const Names usage = HelpUsage(CliUsage());
    ASSERT_TRUE(usage.contains("--type") && usage.contains("--open"));
    for (const char* file : Pages) {
        const Names synopsis = ManSynopsis(ManPage(file));
        for (const std::string& option : usage)
            EXPECT_TRUE(synopsis.contains(option))
                << option << " is missing from the SYNOPSIS of " << file;
    }
}

} // namespace
