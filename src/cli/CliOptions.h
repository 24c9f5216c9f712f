// The command line of tallowick-cli read into options. The range and count
// stay texts here: they are checked as the window checks its edits.
#pragma once

#include "problems/GenerationSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TCliOptions {
    ProblemType problemType = ProblemType::ptDecompose;
    std::string fromText = "1";
    std::string toText = "100";
    std::string countText = "24";
    DecimalMode decimalMode = DecimalMode::None;
    int places = 2; // the places of --decimals fixed or upto
    bool topStudent = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> pdfFile;  // --pdf: the worksheet pages as one PDF
    std::optional<std::string> pngDir;   // --png: one PNG per page in this folder
    int dpi = 96;                        // resolution of the PNGs
    std::optional<std::string> docxFile; // --docx: the worksheet as a Word document
    bool openDocx = false;               // --open: open the document when written
    bool answers = false; // --answers: answer pages after the worksheet, answers on stdout
    std::optional<std::string> classFile; // --class: a version for every pupil of this list
    Difficulty difficulty;                // --regroup, --max-result, --division, --unique
    std::string title;                    // --title: the sheet's heading instead of its own
    bool noDate = false;                  // --no-date: a line to write the date on
    bool help = false;
    bool version = false;
};

struct TCliParse {
    TCliOptions options;
    // Empty when every argument was understood; else what was not, naming
    // the option and its value ("--from: '1.5' is not a whole number").
    std::string error;
};

// Reads the arguments that follow the program name.
TCliParse ParseCliOptions(const std::vector<std::string>& arguments);

// The help text: synopsis, every option and its default; in the language of
// the translation installed, English without one.
std::string CliUsage();

// The line after a refused command line: where to read how it goes.
std::string CliHelpPointer();
