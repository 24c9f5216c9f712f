/*
 * Turns the worksheet program's arguments into TCliOptions and an error message. Each argument is
 * either a value option or a switch. A value option is looked up in a single table whose entry
 * parses and stores its value; a switch sets a flag. The first argument that fails stops the parse
 * with a message naming it. Once every argument is read, the options are checked against each
 * other, by the rules of worksheets or of practice according to the purpose given. The tables hold
 * their wordings only marked for translation; they are translated through the "cli" context when a
 * message or the help is produced.
 */
#include "cli/CliOptions.h"

#include "problems/NumberText.h"
#include "problems/ProblemKinds.h"
#include "problems/ProblemSet.h"
#include "records/Review.h"
#include "worksheets/SheetOptions.h"

#include <QCoreApplication>

#include <array>
#include <charconv>
#include <regex>
#include <string_view>

namespace {

// The inclusive --dpi range, matching the wording of its table entry.
constexpr int MinDpi = 10;
constexpr int MaxDpi = 1200;

// A kind's word is tried first, then a whole number from 0 up to ProblemTypeCount - 1, cast to the
// enumeration. So "-1", "1.0" and any unknown word give nothing, which refuses --type.
std::optional<ProblemType> ParseType(std::string_view text) {
    for (const TProblemKind& kind : ProblemKinds)
        if (text == kind.Word)
            return kind.Type;
    const std::optional<std::int32_t> index = ParseWholeNumber(text);
    if (index && *index >= 0 && *index < ProblemTypeCount)
        return static_cast<ProblemType>(*index);
    return std::nullopt;
}

// The value named by one of `words`, in the order of the enumerators.
template <typename Value, std::size_t N>
std::optional<Value> ParseWord(std::string_view text,
                               const std::array<std::string_view, N>& words) {
    // The index of the matching word becomes the enumerator's value. For example, "upto" is third
    // in DecimalWords and so gives DecimalMode 2.
    for (std::size_t i = 0; i < N; ++i)
        if (text == words[i])
            return static_cast<Value>(i);
    return std::nullopt;
}

// Each array's order decides the value every word gives. Reordering an array changes what its
// words select, so each must follow the order in which its enumeration is declared.
constexpr std::array<std::string_view, 3> DecimalWords = {"none", "fixed", "upto"};
constexpr std::array<std::string_view, 3> RegroupWords = {"any", "none", "every"};
constexpr std::array<std::string_view, 3> DivisionWords = {"any", "exact", "remainder"};

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    // from_chars into an unsigned type takes no sign, no leading spaces and no "+", and it reports
    // anything above 18446744073709551615 as out of range. The end check also refuses trailing
    // text, such as "12abc".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return seed;
}

// A whole number the texts of the range and of the bound take.
bool IsWholeNumber(const std::string& value) {
    // Only the form is checked here; no bound is applied, so "-5" and "0" both pass.
    return ParseWholeNumber(value).has_value();
}

// A whole number within [low, high], or nothing.
std::optional<std::int32_t> NumberWithin(const std::string& value, int low, int high) {
    // Both bounds are inclusive: with 1 and 15, "15" is taken, while "0" and "16" give nothing.
    const auto number = ParseWholeNumber(value);
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return number;
}

// Stores `value` in `target` when it is one; false when it is not.
template <typename Value, typename Target>
bool Store(const std::optional<Value>& value, Target& target) {
    // On nothing, the target keeps its earlier value, and the false result makes the parse fail
    // with the option's own message.
    if (value)
        target = *value;
    return value.has_value();
}

// A file or folder name: stored; false when empty.
bool StoreName(const std::string& value, std::optional<std::string>& target) {
    // An empty name is stored too, but the false result stops the parse: "--pdf=" gives "--pdf: ''
    // is not a file name".
    target = value;
    return !value.empty();
}

// A pupil's or a class's name: stored; false when blank.
bool StoreNamed(const std::string& value, std::optional<std::string>& target) {
    // The name is stored as given, untrimmed. Only a name that is empty once trimmed, such as "
    // ", is refused.
    target = value;
    return !QString::fromStdString(value).trimmed().isEmpty();
}

// The options that take a value, each with what its value must be and how
// it is stored; a value that is not understood is refused with the option's
// name and that text.
struct TValueOption {
    // Compared with the part of the argument before its first "=".
    std::string_view Name;
    // The untranslated wording of the value wanted, translated only when a refusal is written.
    const char* Wants;
    // Parses and stores the value; false refuses it. Some entries store the raw text even when
    // they return false.
    bool (*Apply)(const std::string& value, TCliOptions& options);
    // Set for options that take any 32-bit whole number, so that a value made only of digits that
    // still fails is reported with the range wording.
    bool WholeNumber = false; // digits past the 32-bit range get its wording
};

// Searched by exact name from the top. If a name appeared twice, the later entry could never be
// reached.
constexpr TValueOption ValueOptions[] = {
    {"--type", QT_TRANSLATE_NOOP("cli", "a kind of problem: 0 to 11 or a name (see --help)"),
     [](const std::string& v, TCliOptions& o) { return Store(ParseType(v), o.problemType); }},
    {"--from", QT_TRANSLATE_NOOP("cli", "a whole number"),
     [](const std::string& v, TCliOptions& o) {
         // The raw text is kept whatever the check decides.
         o.FromText = v;
         return IsWholeNumber(v);
     },
     true},
    {"--to", QT_TRANSLATE_NOOP("cli", "a whole number"),
     [](const std::string& v, TCliOptions& o) {
         o.ToText = v;
         return IsWholeNumber(v);
     },
     true},
    {"--count", QT_TRANSLATE_NOOP("cli", "a whole number from 1 to 100000"),
     [](const std::string& v, TCliOptions& o) {
         // The text is kept before the check. A value starting with "-" is refused at once, before
         // any number is parsed.
         o.CountText = v;
         return !v.starts_with('-') && NumberWithin(v, 1, MaxProblemCount).has_value(); // not "-0"
     }},
    {"--decimals", QT_TRANSLATE_NOOP("cli", "one of none, fixed, upto"),
     [](const std::string& v, TCliOptions& o) {
         return Store(ParseWord<DecimalMode>(v, DecimalWords), o.decimalMode);
     }},
    {"--places", QT_TRANSLATE_NOOP("cli", "a whole number from 1 to 15"),
     [](const std::string& v, TCliOptions& o) {
         // A value out of range leaves places unchanged and refuses the option, so "--places 16"
         // fails.
         return Store(NumberWithin(v, MinPlaces, MaxPlaces), o.places);
     }},
    {"--seed", QT_TRANSLATE_NOOP("cli", "a whole number from 0 to 18446744073709551615"),
     [](const std::string& v, TCliOptions& o) {
         // The optional is assigned whether or not the text parses, so a refused seed leaves Seed
         // empty rather than holding an earlier value.
         o.Seed = ParseSeed(v);
         return o.Seed.has_value();
     }},
    {"--pdf", QT_TRANSLATE_NOOP("cli", "a file name"),
     [](const std::string& v, TCliOptions& o) { return StoreName(v, o.PdfFile); }},
    {"--png", QT_TRANSLATE_NOOP("cli", "a folder name"),
     [](const std::string& v, TCliOptions& o) { return StoreName(v, o.PngDir); }},
    {"--dpi", QT_TRANSLATE_NOOP("cli", "a whole number from 10 to 1200"),
     [](const std::string& v, TCliOptions& o) {
         // Only 10 to 1200 is taken, so "--dpi 5" is refused with this entry's wording.
         return Store(NumberWithin(v, MinDpi, MaxDpi), o.Dpi);
     }},
    {"--docx", QT_TRANSLATE_NOOP("cli", "a file name"),
     [](const std::string& v, TCliOptions& o) { return StoreName(v, o.DocxFile); }},
    {"--regroup", QT_TRANSLATE_NOOP("cli", "one of any, none, every"),
     [](const std::string& v, TCliOptions& o) {
         // The word's position gives the Regroup value: "none" gives 1 and "every" gives 2.
         return Store(ParseWord<Regroup>(v, RegroupWords), o.Conditions.regroup);
     }},
    {"--max-result", QT_TRANSLATE_NOOP("cli", "a whole number"),
     [](const std::string& v, TCliOptions& o) {
         // Any 32-bit whole number is taken here, negative ones included.
         return Store(ParseWholeNumber(v), o.Conditions.maxResult);
     },
     true},
    {"--division", QT_TRANSLATE_NOOP("cli", "one of any, exact, remainder"),
     [](const std::string& v, TCliOptions& o) {
         return Store(ParseWord<DivisionRule>(v, DivisionWords), o.Conditions.division);
     }},
    {"--class", QT_TRANSLATE_NOOP("cli", "a file name"),
     [](const std::string& v, TCliOptions& o) { return StoreName(v, o.ClassFile); }},
    {"--title", QT_TRANSLATE_NOOP("cli", "a title of 1 to 20 characters"),
     [](const std::string& v, TCliOptions& o) {
         // The title is stored untrimmed, but its length is counted after trimming, in QString
         // units, so "  Sums  " counts 4.
         o.Title = v;
         const qsizetype length = QString::fromStdString(v).trimmed().size();
         return length >= 1 && length <= worksheets::MaxSheetTitleLength;
     }},
    {"--print-size", QT_TRANSLATE_NOOP("cli", "one of normal, large, xlarge"),
     [](const std::string& v, TCliOptions& o) {
         // PrintSizeOfWord yields an optional; nothing for an unknown word refuses the option.
         return Store(worksheets::PrintSizeOfWord(v), o.PrintSize);
     }},
    {"--records", QT_TRANSLATE_NOOP("cli", "a file name"),
     [](const std::string& v, TCliOptions& o) { return StoreName(v, o.RecordsFile); }},
    {"--pupil", QT_TRANSLATE_NOOP("cli", "a pupil's name"),
     [](const std::string& v, TCliOptions& o) { return StoreNamed(v, o.Pupil); }},
    {"--class-name", QT_TRANSLATE_NOOP("cli", "a class's name"),
     [](const std::string& v, TCliOptions& o) { return StoreNamed(v, o.ClassName); }},
    {"--review", QT_TRANSLATE_NOOP("cli", "a whole number from 0 to 50"),
     [](const std::string& v, TCliOptions& o) {
         return Store(NumberWithin(v, 0, records::MaxReviewPercent), o.ReviewPercent);
     }},
};

// A whole number of the 32-bit range, or digits past it.
const char* const WholeNumberRange =
    QT_TRANSLATE_NOOP("cli", "a whole number from -2147483648 to 2147483647");

// nullptr means the argument names no value option, and it is then tried as a switch.
const TValueOption* ValueOption(std::string_view name) {
    for (const TValueOption& option : ValueOptions)
        if (option.Name == name)
            return &option;
    return nullptr;
}

// Translated at each call, so the translator installed at that moment applies.
std::string Translated(const char* text) {
    return QCoreApplication::translate("cli", text).toStdString();
}

// "--from: '1.5' is not a whole number", with the wording of the range
// when the value is all digits but too long for one.
std::string BadValue(const TValueOption& option, const std::string& value) {
    // Built once, on first use. It matches only an optional minus sign followed by digits, so
    // "1.5" and "+7" do not match.
    static const std::regex Digits("-?[0-9]+");
    // This runs only after Apply has failed. A value of bare digits for a whole-number option gets
    // the range wording, as "--from 3000000000" does, while "--from 1.5" gets the plain "a whole
    // number".
    const char* wants =
        option.WholeNumber && std::regex_match(value, Digits) ? WholeNumberRange : option.Wants;
    // The option's name and its value are inserted as given; only the wording of what is wanted is
    // translated.
    return QCoreApplication::translate("cli", "%1: '%2' is not %3")
        .arg(QString::fromUtf8(option.Name.data(), static_cast<qsizetype>(option.Name.size())),
             QString::fromStdString(value), QCoreApplication::translate("cli", wants))
        .toStdString();
}

// A switch, stored; false when the argument is none.
bool ApplySwitch(const std::string& argument, TCliOptions& options) {
    // Each entry points at a bool member of TCliOptions. A switch given twice simply sets its flag
    // true again.
    const std::pair<std::string_view, bool TCliOptions::*> switches[] = {
        {"--top-student", &TCliOptions::TopStudent},
        {"--open", &TCliOptions::OpenDocx},
        {"--answers", &TCliOptions::Answers},
        {"--no-date", &TCliOptions::NoDate},
        {"--numbers", &TCliOptions::Numbers},
        {"--teacher-copy", &TCliOptions::TeacherCopy},
        {"--no-record", &TCliOptions::NoRecord},
        {"--help", &TCliOptions::Help},
        {"-h", &TCliOptions::Help},
        {"--version", &TCliOptions::Version},
    };
    for (const auto& [name, member] : switches) {
        // The whole argument is compared, "=" included, so "--open=yes" matches nothing and is
        // refused as an unknown option.
        if (argument == name) {
            options.*member = true;
            return true;
        }
    }
    // --unique is handled apart because its flag lives in the nested Conditions, which a pointer
    // to a bool member of TCliOptions cannot reach.
    if (argument == "--unique") {
        options.Conditions.unique = true;
        return true;
    }
    return false;
}

std::string Message(const char* text, const std::string& argument) {
    return QCoreApplication::translate("cli", text)
        .arg(QString::fromStdString(argument))
        .toStdString();
}

// What is wrong with the options of recording, or nothing.
const char* RecordingClash(const TCliOptions& options, int outputs) {
    // The checks run in this order and the first one that holds is reported. So "--pupil A --class
    // f --no-record" is reported as the --pupil and --class clash.
    if (options.Pupil && options.ClassFile)
        return QT_TRANSLATE_NOOP("cli", "--pupil and --class cannot go together: a class set "
                                        "records every pupil of its list");
    if (options.Pupil && options.NoRecord)
        return QT_TRANSLATE_NOOP("cli", "--pupil and --no-record cannot go together");
    // outputs counts how many of --pdf, --png and --docx were given. With none of them, --pupil
    // has no written sheet to record.
    if (options.Pupil && outputs == 0)
        return QT_TRANSLATE_NOOP(
            "cli", "--pupil records a sheet that is written: give --pdf, --png or --docx");
    // --class-name alone is refused only here; the practice rules do not check it.
    if (options.ClassName && !options.Pupil && !options.ClassFile)
        return QT_TRANSLATE_NOOP("cli", "--class-name needs --pupil or --class");
    if (options.NoRecord && !options.ClassFile)
        return QT_TRANSLATE_NOOP("cli", "--no-record needs --class");
    // --review sets a share of one pupil's sheet, so it needs --pupil.
    if (options.ReviewPercent && !options.Pupil)
        return QT_TRANSLATE_NOOP("cli", "--review needs --pupil");
    return nullptr;
}

// What is wrong with the options of practice, or nothing.
const char* PracticeClash(const TCliOptions& options, int outputs) {
    // --help is exempt, so "practice --help" is not refused for lacking a pupil.
    if (!options.Pupil && !options.Help)
        return QT_TRANSLATE_NOOP("cli", "practice needs --pupil");
    if (outputs != 0 || options.ClassFile || options.NoRecord)
        return QT_TRANSLATE_NOOP("cli", "practice writes no pages: --pdf, --png, --docx, --class "
                                        "and --no-record are not for it");
    return nullptr;
}

} // namespace

TCliParse ParseCliOptions(const std::vector<std::string>& arguments, TCliPurpose purpose) {
    TCliParse parse;
    TCliOptions& options = parse.Options;
    // Each argument is "--name=value", "--name value" or a switch. When a value comes from the
    // next argument, the index moves past it too.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "=" splits, so "--title=a=b" gives the title "a=b". With no "=", the name
        // is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);

        if (const TValueOption* option = ValueOption(name)) {
            std::string value;
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken as the value whatever it looks like, so "--title
                // --open" sets the title to "--open".
                value = arguments[++i];
            } else {
                // A value option at the end of the line with no value after it, as "--pdf" alone,
                // gives "--pdf needs a value".
                parse.Error = Message(QT_TRANSLATE_NOOP("cli", "%1 needs a value"), name);
                return parse;
            }
            if (!option->Apply(value, options)) {
                // Parsing stops at the first refused value, and the arguments after it are not
                // looked at.
                parse.Error = BadValue(*option, value);
                return parse;
            }
        } else if (!ApplySwitch(argument, options)) {
            // An argument with a leading "-" is an unknown option; a bare word such as "add" is an
            // unexpected argument.
            parse.Error = Message(argument.starts_with('-')
                                      ? QT_TRANSLATE_NOOP("cli", "unknown option '%1'")
                                      : QT_TRANSLATE_NOOP("cli", "unexpected argument '%1'"),
                                  argument);
            return parse;
        }
    }
    // The checks below run in turn and each one overwrites Error, so when several fail, the last
    // one's message is returned. A clash therefore wins over the --class output count, which in
    // turn wins over --open.
    if (options.OpenDocx && !options.DocxFile)
        parse.Error = Translated(QT_TRANSLATE_NOOP("cli", "--open needs --docx"));
    // int{} of a bool is 0 or 1, so "--pdf a --docx b" counts 2.
    const int outputs = int{options.PdfFile.has_value()} + int{options.PngDir.has_value()} +
                        int{options.DocxFile.has_value()};
    // --class with two outputs, or with none, is refused: exactly one must be given.
    if (options.ClassFile && outputs != 1)
        parse.Error = Translated(QT_TRANSLATE_NOOP(
            "cli", "--class writes one output: give one of --pdf, --png and --docx"));
    // Only one of the two clash checks runs, chosen by purpose; the checks above apply to both
    // purposes.
    const char* clash = purpose == TCliPurpose::cpPractice ? PracticeClash(options, outputs)
                                                           : RecordingClash(options, outputs);
    if (clash)
        parse.Error = Translated(clash);
    return parse;
}

// Translated on each call, so the message follows the translator installed at that time.
std::string CliHelpPointer() {
    return Translated(QT_TRANSLATE_NOOP("cli", "Try 'tallowick-cli --help' for more information."));
}

namespace {

// The help text, English; its translation is looked up when it is shown.
const char* const UsageText =
    QT_TRANSLATE_NOOP("cli", R"(Usage: tallowick-cli [--type T] [--from A] [--to B] [--count N]
                     [--decimals none|fixed|upto] [--places K] [--top-student] [--seed S]
                     [--pdf FILE] [--png DIR [--dpi N]] [--docx FILE [--open]]
                     [--answers] [--regroup any|none|every] [--max-result N]
                     [--division any|exact|remainder] [--unique]
                     [--class FILE] [--title TEXT] [--no-date] [--numbers]
                     [--teacher-copy] [--print-size normal|large|xlarge]
                     [--pupil NAME [--review P]] [--class-name C] [--no-record]
                     [--records FILE]
       tallowick-cli mark CODE (--wrong N,N... [--blank N,N...] | --all-right)
       tallowick-cli sheets [--pupil NAME] [--class-name C]
       tallowick-cli pupils [--add NAME | --rename OLD NEW | --remove NAME --yes]
                     [--class-name C]
       tallowick-cli review --pupil NAME [--class-name C] [--pdf FILE] [--png DIR]
                     [--docx FILE]
       tallowick-cli progress (--pupil NAME | --class-name C) [--csv FILE]
                     [--pdf FILE]
       tallowick-cli practice --pupil NAME [--class-name C] [--review P]
                     [--type T] [--from A] [--to B] [--count N] [--seed S] ...

Prints arithmetic problems for primary-school worksheets, one per line, and
writes the A4 worksheet pages they fill as a PDF, as PNG images or as a Word
document (DOCX).

  --type T        kind of problem, by number or name (default 0):
                    0 decompose        4 chain-subtract     8 multiply
                    1 add              5 add-sub-mix        9 divide
                    2 subtract         6 reverse-add       10 mul-div-mix
                    3 chain-add        7 reverse-subtract  11 four-op-mix
  --from A        smallest operand (default 1)
  --to B          largest operand, above A (default 100)
  --count N       how many problems, 1 to 100000 (default 24)
  --decimals M    none: whole operands (default); fixed: K decimals on every
                  operand; upto: 0 to K decimals, drawn for each operand
  --places K      decimal places K, 1 to 15 (default 2)
  --top-student   the dense worksheet, 93 a page; the problems are alike
  --seed S        the same problems for the same S (0 to 2^64 - 1)
  --pdf FILE      write the worksheet pages to FILE as one PDF
  --png DIR       write one PNG per page into DIR: page-001.png, page-002.png, ...
  --dpi N         resolution of the PNGs, 10 to 1200 (default 96)
  --docx FILE     write the worksheet to FILE as a Word document, one table
                  per page; the name is used as given
  --open          open the document in the program the desktop associates
                  with DOCX files once it has been written
  --answers       the answer key: each line of output becomes the problem, a
                  tab and its exact answer, and the pages written get answer
                  pages ("参考答案") after the worksheet; not for type 0.
                  Answers: 51.0255 (exact, no trailing zeros), 3……2 (whole
                  division with remainder), ≈116.67 (decimals that do not
                  end, rounded half away from zero to 2 places); the box's
                  value in reverse problems
  --regroup R     carrying and borrowing (进位/退位) of the written + and -
                  steps, worked left to right; a missing operand counts as
                  written in: any (default), none: no step carries or
                  borrows, every: every step does. Types 1 to 7 and the
                  + - problems of type 11; needs --from 0 or above
  --max-result N  every result at most N (结果不超过): sums, differences,
                  products, quotients, the running values of chains and
                  mixed problems, the box and the number after "=" of
                  missing-operand problems. Types 1 to 11
  --division D    any (default); exact: every quotient of types 9, 10, 11
                  whole (整除); remainder: every type 9 division leaves a
                  remainder (有余数除法). Whole operands only
  --unique        no two problems of the run with the same text (题目不重复)
  --class FILE    a version for every pupil of the class list FILE (UTF-8,
                  one name a line, at most 200 names of at most 20
                  characters), each with its own problems under the same
                  settings, the name after 姓名： and its own page numbers,
                  all in the one output of --pdf, --png or --docx; with
                  --answers one answer booklet after all the sheets, each
                  pupil's key under their name, as many a page as fit. Prints
                  each pupil's name line (姓名：...), then their problems.
                  With --seed S the class set is reproducible, and adding
                  names at the end changes no pupil before them
  --title TEXT    the sheet's title instead of 数学作业练习, 1 to 20
                  characters; the answer pages keep their own
  --no-date       the footer shows 日期：________ to fill in by hand instead
                  of the printed date
  --numbers       each problem's number (题号) small in the top-left corner
                  of its cell, the numbers of the answer key's lines
  --teacher-copy  after the sheet (and its answer pages), the teacher's copy
                  (教师用卷): the sheet's pages with each answer in red in
                  its problem's place; not for type 0 nor --class
  --print-size S  the problems' print (字号): normal (default); large or
                  xlarge, 1.3 or 1.6 times as large in larger cells, fewer
                  a page; not for the top-student sheet
  --pupil NAME    record the sheet for this pupil once it is written (needs
                  --pdf, --png or --docx): its problems and their answers, a
                  code of 6 characters to mark it by, the settings and seed.
                  A name the records do not hold yet is added
  --class-name C  the pupil's class, when the name is in more than one; for
                  --class, the class its pupils are recorded in (default: the
                  list file's name without its extension)
  --no-record     a class set that is not recorded (--class records every
                  pupil of the list)
  --review P      with --pupil, P percent of the problems (0 to 50, rounded
                  down; default 25) are facts from the pupil's mistakes book
                  that are due and fit the sheet, asked again as written;
                  fewer when fewer are due
  --records FILE  the records file instead of TALLOWICK_RECORDS or the
                  user's own, ~/.local/share/Tallowick/records.sqlite
  --help          show this help and exit
  --version       show the version and exit

The four conditions draw evenly among the problems that meet them. A
condition that does not apply to the type is ignored. Conditions that
cannot be met, or fewer distinct problems than --count with --unique, are
refused with a message before anything is drawn (status 2). Examples:
  tallowick-cli --type add --from 10 --to 99 --regroup every --count 24
  tallowick-cli --type subtract --from 0 --to 20 --regroup none --max-result 20
  tallowick-cli --type divide --from 1 --to 81 --division remainder --unique

Records commands (--records FILE before or after the command's name):
  mark CODE       marks the sheet of CODE, its problems numbered as printed:
    --wrong N,N...  the problems done wrong, --blank N,N... those not done,
    --all-right     or every problem right. Marking again keeps the earlier
                    marks as history; prints the score
  sheets          lists the recorded sheets, newest first, tab-separated
                  with a header line: code, made (ISO 8601, UTC), pupil,
                  class, kind (0 to 11), count, right, wrong, blank (the
                  last three empty while unmarked); of one pupil with
                  --pupil NAME, of one class with --class-name C
  pupils          lists the pupils (of one class with --class-name C), or
    --add NAME      adds one, --rename OLD NEW renames one,
    --remove NAME --yes  removes one with their sheets and marks
  review          a sheet of the pupil's due facts alone (错题重练), each as
                  it was printed, one worksheet per kind of problem; printed
                  on stdout, written to --pdf, --png or --docx and recorded
                  like any sheet; nothing when none is due
  progress        how a pupil (--pupil) or a class (--class-name) is doing:
                  by pupil and kind, the marked sheets, their problems,
                  right, wrong, blank and score (%), tab-separated with a
                  header line; --csv FILE writes the gradebook instead, a
                  row per pupil and sheet (pupil, class, date, code, kind,
                  count, right, wrong, blank, score), UTF-8 with a
                  byte-order mark so that spreadsheets keep the names;
                  --pdf FILE writes the report for the parents, a page per
                  pupil: the period, the sheets done and marked, the share
                  right by kind with a bar each, the facts due for review
  practice        practice on the terminal for --pupil NAME, with the
                  settings of a sheet (kind, range, count, decimals,
                  conditions, seed; the review share as for a sheet): each
                  problem on a line, its answer typed on the next line,
                  then right or wrong with the right answer. A quotient
                  and its remainder, or the two parts of a decomposition,
                  are two numbers with a space between. A problem answered
                  wrong comes back 2 to 4 problems later until it is right.
                  A summary at the end; the problems answered are recorded
                  as a marked sheet (right the first time counts right).
                  The end of input stops early: what was answered is
                  recorded
An unknown code or pupil, a number not on the sheet or given twice: a
message, status 2, nothing changed. A sheet written but not recorded (a
records file that is damaged, of a newer version, or cannot be written):
status 3, the pages stay written.

Decimals are written with the separator of the system locale (LC_ALL,
LC_NUMERIC, LANG), and the date in the footer in its long date format
(LC_ALL, LC_TIME, LANG); this help and the messages come in Chinese under a
Chinese locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else in English. A bad range or count, or more than 100000 problems,
exits with status 2; a PDF, PNG or DOCX that cannot be written, with status 1.
Files are written whole or not at all; a target that is not a regular file (a
pipe, a device) is written to directly. Ctrl-C, SIGTERM and SIGHUP stop the
run between pages, remove what was staged and exit with 128 + the signal.
)");

} // namespace

// The English text is the key of the lookup. If UsageText is edited without updating its
// translation, Qt returns the English text unchanged.
std::string CliUsage() {
    return Translated(UsageText);
}
