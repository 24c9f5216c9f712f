// The command line of tallowick-cli read into options. The range and count
// stay texts here: they are checked as the window checks its edits.
#pragma once

#include "problems/GenerationSettings.h"
#include "worksheets/PrintSize.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TCliOptions {
    ProblemType problemType = ProblemType::ptDecompose;
    std::string FromText = "1";
    std::string ToText = "100";
    std::string CountText = "24";
    DecimalMode decimalMode = DecimalMode::None;
    int places = 2; // the places of --decimals fixed or upto
    bool TopStudent = false;
    std::optional<std::uint64_t> Seed;
    std::optional<std::string> PdfFile;  // --pdf: the worksheet pages as one PDF
    std::optional<std::string> PngDir;   // --png: one PNG per page in this folder
    int Dpi = 96;                        // resolution of the PNGs
    std::optional<std::string> DocxFile; // --docx: the worksheet as a Word document
    bool OpenDocx = false;               // --open: open the document when written
    bool Answers = false; // --answers: answer pages after the worksheet, answers on stdout
    std::optional<std::string> ClassFile; // --class: a version for every pupil of this list
    Difficulty Conditions;                // --regroup, --max-result, --division, --unique
    std::string Title;                    // --title: the sheet's heading instead of its own
    bool NoDate = false;                  // --no-date: a line to write the date on
    bool Numbers = false;                 // --numbers: each problem's number in its cell
    bool TeacherCopy = false;             // --teacher-copy: the sheet again with its answers in red
    worksheets::TPrintSize PrintSize = worksheets::TPrintSize::psNormal; // --print-size
    std::optional<std::string> RecordsFile; // --records: the store instead of the default
    std::optional<std::string> Pupil;       // --pupil: record the sheet for this pupil
    std::optional<std::string> ClassName;   // --class-name: the pupil's or the class set's class
    bool NoRecord = false;                  // --no-record: a class set that is not recorded
    std::optional<int> ReviewPercent;       // --review: the share of the pupil's due facts
    bool Help = false;
    bool Version = false;
};

struct TCliParse {
    TCliOptions Options;
    // Empty when every argument was understood; else what was not, naming
    // the option and its value ("--from: '1.5' is not a whole number").
    std::string Error;
};

// What the options are for: a sheet, or practice on the terminal (which
// needs --pupil and writes no pages).
enum class TCliPurpose { cpSheet, cpPractice };

// Reads the arguments that follow the program name (for practice, those
// that follow its name).
TCliParse ParseCliOptions(const std::vector<std::string>& arguments,
                          TCliPurpose purpose = TCliPurpose::cpSheet);

// The help text: synopsis, every option and its default; in the language of
// the translation installed, English without one.
std::string CliUsage();

// The line after a refused command line: where to read how it goes.
std::string CliHelpPointer();
