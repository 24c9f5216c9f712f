/*
 * Turns one class list into a single run of pages: each pupil's worksheet pages in list order,
 * then the answer booklet's pages. A pupil's problems come from a seed derived from the class seed
 * and the pupil's index, so the same pupil can be redrawn on demand and gets the same sheet. Plan
 * must run first: it draws every pupil once to learn the sheet page count and each key's rows,
 * then packs the booklet. Page maps a flat index to a section and prepares it, keeping only one
 * prepared report at a time.
 */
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
    // Only widens: a width of 0, when the class sheet lacks the name or score field, leaves the
    // field as it is.
    memo->Width = std::max(memo->Width, width);
    memo->MinFontSize = NameMinFontSize;
}

} // namespace

std::uint64_t PupilSeed(std::uint64_t classSeed, int pupil) {
    // splitmix64 of the pair: neighbouring pupils and seeds get unrelated
    // draws.
    std::uint64_t z = classSeed + 0x9E3779B97F4A7C15 * (static_cast<std::uint64_t>(pupil) + 1);
    // Each step mixes high bits into low ones, so pupils 0 and 1 of one class seed give seeds with
    // no visible relation.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

std::uint64_t FreshClassSeed() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The device's two 32-bit draws fill the whole 64 bits before the clock count is mixed in.
    return (std::uint64_t{device()} << 32 ^ device()) ^ now;
}

TClassSetPages::TClassSetPages(TClassSetRequest request) : FRequest(std::move(request)) {
    // Taken once, so that every page of the set, prepared at any time, shows the same date.
    FNow = FRequest.Now ? FRequest.Now() : QDateTime::currentDateTime();
}

TClassSetPages::~TClassSetPages() = default;

TDrawResult TClassSetPages::DrawPupil(int pupil, bool answers) const {
    TGenerateRequest request = FRequest.Generate;
    request.Answers = answers;
    // Depends only on the class seed and index, which lets Prepare and PrepareBookletPage redraw
    // exactly what Plan drew.
    request.Seed = PupilSeed(FRequest.Seed, pupil);
    TRandomSource random(DeterministicClock(*request.Seed));
    return DrawRequestedSet(request, random, FRequest.DecimalSeparator);
}

TSheetOptions TClassSetPages::PupilOptions(int pupil) const {
    TSheetOptions options = FRequest.Generate.Sheet;
    // A missing or empty code keeps the sheet's own options; a pupil's code also turns numbering
    // on.
    if (pupil < FRequest.Codes.size() && !FRequest.Codes[pupil].isEmpty()) {
        options.Code = FRequest.Codes[pupil];
        options.Numbers = true;
    }
    return options;
}

TGenerateResult TClassSetPages::Plan(const std::function<bool(const TPupilProblems&)>& each) {
    // Reset first and FPupils set only at the end, so a failed or stopped plan leaves Count at
    // zero.
    FPupils = 0;
    FBooklet.clear();
    FSheetPages = 0;
    TBinding bound;
    std::vector<int> keyRows;
    for (int k = 0; k < FRequest.Names.size(); ++k) {
        const TDrawResult drawn = DrawPupil(k, FRequest.Generate.Answers);
        if (!drawn)
            return drawn.Error();
        bound = BindProblemSet(FSheets, *drawn, TAnswerPlacement::apApart, PupilOptions(k));
        // Taken from each pupil's binding; the last one counts for every pupil in Count and
        // Locate.
        FSheetPages = bound.PageCount;
        FTitle = FSheets.Worksheet(bound.Worksheet).Name;
        if (bound.AnswerSheet)
            keyRows.push_back(BookletRows(FSheets.daanData.Fields.size(),
                                          AnswerLayoutOf(FSheets.daanData.Fields)));
        // A callback that returns false stops planning with a stopped failure.
        if (each && !each({k, FRequest.Names[k], FSheets.srdtst1.Fields, FSheets.Answers, &*drawn}))
            return base::Failure(base::TFailureCode::fcStopped, "stopped");
    }
    FPupils = static_cast<int>(FRequest.Names.size());
    FBooklet = PackBooklet(keyRows);
    return bound;
}

int TClassSetPages::Count() const {
    return FPupils * FSheetPages + static_cast<int>(FBooklet.size());
}

// For example, 30 pupils with 2 sheet pages each make 60 sheet pages: index 5 is pupil 2's second
// page, index 61 the second booklet page.
std::pair<TClassSetPages::TSection, int> TClassSetPages::Locate(int index) const {
    const int sheets = FPupils * FSheetPages;
    if (index < sheets)
        return {{index / FSheetPages, false}, index % FSheetPages};
    return {{index - sheets, true}, 0};
}

report::TReport& TClassSetPages::PrepareBookletPage(int page) {
    std::vector<TBookletKey> keys;
    QString subtitle;
    for (const TBookletSlice& slice : FBooklet[static_cast<std::size_t>(page)]) {
        const TDrawResult drawn = DrawPupil(slice.Pupil, true);
        if (!drawn)
            throw report::TReportError(drawn.Error());
        const TSheetOptions options = PupilOptions(slice.Pupil);
        const TBinding bound = BindProblemSet(FSheets, *drawn, TAnswerPlacement::apApart, options);
        // Every slice of a page sets it, so the last pupil's worksheet title heads the page.
        subtitle = FSheets.WorksheetTitle(bound.Worksheet);
        QString heading = NameLine(FRequest.Names[slice.Pupil]);
        if (!options.Code.isEmpty())
            heading += QStringLiteral("　") + SheetCodeText(options);
        const QStringList& lines = FSheets.daanData.Fields;
        keys.push_back({heading, lines, AnswerLayoutOf(lines), slice});
    }
    // The booklet report is reused for every booklet page, and BuildBookletPage needs an empty
    // page.
    FBookletPage.Page.RemoveChildren();
    BuildBookletPage(FBookletPage, subtitle, keys, page + 1, static_cast<int>(FBooklet.size()));
    return FBookletPage;
}

report::TReport& TClassSetPages::Prepare(TSection section) {
    if (FPrepared) {
        // Frees the previous section's pages before another report is prepared.
        FPrepared->ClearPreparedPages(); // the pupil before goes
        FPrepared = nullptr;
    }
    report::TReport* prepared = nullptr;
    if (section.Answers) {
        prepared = &PrepareBookletPage(section.Pupil);
    } else {
        const TDrawResult drawn = DrawPupil(section.Pupil, false);
        if (!drawn)
            throw report::TReportError(drawn.Error());
        const TBinding bound =
            BindProblemSet(FSheets, *drawn, TAnswerPlacement::apApart, PupilOptions(section.Pupil));
        report::TReport& sheet = FSheets.Worksheet(bound.Worksheet);
        // The name field of a class sheet reaches to the score field.
        const report::TView* field = sheet.FindObject(QLatin1String(NameFieldName));
        const report::TView* score = sheet.FindObject(QLatin1String(ScoreFieldName));
        WriteName(sheet, QLatin1String(NameFieldName), NameLine(FRequest.Names[section.Pupil]),
                  field && score ? score->Left - field->Left : 0);
        prepared = &sheet;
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
    // Consecutive pages of one section reuse the prepared report instead of redrawing the pupil.
    report::TReport& prepared = FPrepared && FSection == section ? *FPrepared : Prepare(section);
    return prepared.PreparedPages().Page(local);
}

} // namespace worksheets
