#include "worksheets/ClassSet.h"

#include "report/MemoView.h"
#include "worksheets/ObjectNames.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace worksheets {

namespace {

// A name too long for its field shrinks to fit on one line.
constexpr double NameMinFontSize = 6;

QString NameLine(const QString& name) {
    return QStringLiteral("姓名：") + name;
}

void WriteName(report::TReport& report, const QString& objectName, const QString& text,
               double width) {
    auto* memo = dynamic_cast<report::TCustomMemoView*>(report.FindObject(objectName));
    if (!memo)
        return;
    memo->SetText(text);
    memo->Width = std::max(memo->Width, width);
    memo->MinFontSize = NameMinFontSize;
}

} // namespace

std::uint64_t PupilSeed(std::uint64_t classSeed, int pupil) {
    // splitmix64 of the pair: neighbouring pupils and seeds get unrelated
    // draws.
    std::uint64_t z = classSeed + 0x9E3779B97F4A7C15 * (static_cast<std::uint64_t>(pupil) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

std::uint64_t FreshClassSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (std::uint64_t{device()} << 32 ^ device()) ^ now;
}

TClassSetPages::TClassSetPages(TClassSetRequest request) : FRequest(std::move(request)) {
    FNow = FRequest.Now ? FRequest.Now() : QDateTime::currentDateTime();
}

TClassSetPages::~TClassSetPages() = default;

TDrawResult TClassSetPages::DrawPupil(int pupil, bool answers) const {
    TGenerateRequest request = FRequest.Generate;
    request.Answers = answers;
    request.Seed = PupilSeed(FRequest.Seed, pupil);
    TRandomSource random(DeterministicClock(*request.Seed));
    return DrawRequestedSet(request, random, FRequest.DecimalSeparator);
}

TSheetOptions TClassSetPages::PupilOptions(int pupil) const {
    TSheetOptions options = FRequest.Generate.Sheet;
    if (pupil < FRequest.Codes.size() && !FRequest.Codes[pupil].isEmpty()) {
        options.Code = FRequest.Codes[pupil];
        options.Numbers = true;
    }
    return options;
}

TGenerateResult TClassSetPages::Plan(const std::function<bool(const TPupilProblems&)>& each) {
    FAnswerEnds.clear();
    FSheetPages = 0;
    TBinding bound;
    int answerPages = 0;
    for (int k = 0; k < FRequest.Names.size(); ++k) {
        const TDrawResult drawn = DrawPupil(k, FRequest.Generate.Answers);
        if (!drawn) {
            FAnswerEnds.clear();
            return drawn.Error();
        }
        bound = BindProblemSet(FSheets, *drawn, TAnswerPlacement::apApart, PupilOptions(k));
        FSheetPages = bound.PageCount;
        FTitle = FSheets.Worksheet(bound.Worksheet).Name;
        answerPages += bound.AnswerPageCount;
        FAnswerEnds.push_back(answerPages);
        if (each &&
            !each({k, FRequest.Names[k], FSheets.srdtst1.Fields, FSheets.Answers, &*drawn})) {
            FAnswerEnds.clear();
            return base::Failure(base::TFailureCode::fcStopped, "stopped");
        }
    }
    return bound;
}

int TClassSetPages::Count() const {
    if (FAnswerEnds.empty())
        return 0;
    return static_cast<int>(FAnswerEnds.size()) * FSheetPages + FAnswerEnds.back();
}

int TClassSetPages::AnswerPages(int pupil) const {
    if (pupil < 0 || pupil >= static_cast<int>(FAnswerEnds.size()))
        return 0;
    return FAnswerEnds[pupil] - (pupil > 0 ? FAnswerEnds[pupil - 1] : 0);
}

std::pair<TClassSetPages::TSection, int> TClassSetPages::Locate(int index) const {
    const int pupils = static_cast<int>(FAnswerEnds.size());
    const int sheets = pupils * FSheetPages;
    if (index < sheets)
        return {{index / FSheetPages, false}, index % FSheetPages};
    const int booklet = index - sheets;
    const auto end = std::upper_bound(FAnswerEnds.begin(), FAnswerEnds.end(), booklet);
    const int pupil = static_cast<int>(end - FAnswerEnds.begin());
    return {{pupil, true}, booklet - (pupil > 0 ? FAnswerEnds[pupil - 1] : 0)};
}

report::TReport& TClassSetPages::Prepare(TSection section) {
    if (FPrepared) {
        FPrepared->ClearPreparedPages(); // the pupil before goes
        FPrepared = nullptr;
    }
    const TDrawResult drawn = DrawPupil(section.Pupil, section.Answers);
    if (!drawn)
        throw report::TReportError(drawn.Error());
    const TBinding bound =
        BindProblemSet(FSheets, *drawn, TAnswerPlacement::apApart, PupilOptions(section.Pupil));
    report::TReport& sheet = FSheets.Worksheet(bound.Worksheet);
    const QString& name = FRequest.Names[section.Pupil];
    report::TReport* prepared = &sheet;
    if (section.Answers) {
        // The booklet's page stands under the pupil's name where the sheet
        // has it, beside the worksheet's title.
        prepared = bound.AnswerSheet;
        const auto* title =
            dynamic_cast<const report::TCustomMemoView*>(sheet.FindObject(QStringLiteral("Title")));
        WriteName(*prepared, QStringLiteral("Subtitle"),
                  NameLine(name) + QStringLiteral("　") +
                      (title ? title->GetComponentText() : QString()),
                  0);
    } else {
        // The name field of a class sheet reaches to the score field.
        const report::TView* field = sheet.FindObject(QLatin1String(NameFieldName));
        const report::TView* score = sheet.FindObject(QLatin1String(ScoreFieldName));
        WriteName(sheet, QLatin1String(NameFieldName), NameLine(name),
                  field && score ? score->Left - field->Left : 0);
    }
    prepared->Locale = FRequest.Locale;
    prepared->Now = [now = FNow] { return now; };
    prepared->PrepareReport();
    FPrepared = prepared;
    FSection = section;
    return *prepared;
}

std::unique_ptr<report::TPreparedPage> TClassSetPages::Page(int index) {
    if (index < 0 || index >= Count())
        return nullptr;
    const auto [section, local] = Locate(index);
    report::TReport& prepared = FPrepared && FSection == section ? *FPrepared : Prepare(section);
    return prepared.PreparedPages().Page(local);
}

} // namespace worksheets
