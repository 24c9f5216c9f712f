// A worksheet for every pupil of a class: each pupil's problems are drawn
// with the same settings and conditions from a seed of their own, their
// name stands after "姓名：" on each of their pages and their pages are
// numbered on their own; with answers, a booklet of every pupil's answer
// key, each under the pupil's name and as many a page as fit, follows all
// the sheets. The pages are made one pupil at a time as a writer asks for
// them (a pupil's problems are drawn again from their seed for the
// booklet), so memory stays the same whatever the size of the class.
#pragma once

#include "report/PageSequence.h"
#include "worksheets/AnswerBooklet.h"
#include "worksheets/GenerateJob.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace worksheets {

// The seed of pupil `pupil` (from 0) of a class set drawn with `classSeed`:
// it depends on these two only, so adding names after a pupil changes
// nothing of theirs.
std::uint64_t PupilSeed(std::uint64_t classSeed, int pupil);

// A class seed for a run without one given: a different class set each run.
std::uint64_t FreshClassSeed();

struct TClassSetRequest {
    TGenerateRequest Generate; // the settings of every pupil; Answers: the booklet
    QStringList Names;         // the class list, in order
    // By pupil: the code on their sheet's and answer pages, with the
    // problems' numbers (a recorded sheet); none or empty: the options of
    // Generate.Sheet.
    QStringList Codes;
    std::uint64_t Seed = 0; // the class set's seed
    QString DecimalSeparator = QStringLiteral(".");
    QLocale Locale = QLocale::system(); // of the footer's date
    // The time of the footer's date; read once, so that every page shows
    // the same date. Empty: the current time.
    std::function<QDateTime()> Now;
};

// One pupil's problems as drawn, and their answers with Answers.
struct TPupilProblems {
    int Index = 0;
    QString Name;
    QStringList Problems;
    QStringList Answers;
    const TProblemSet* Set = nullptr; // the drawn set, while `each` is called
};

class TClassSetPages final : public report::TPageSequence {
public:
    explicit TClassSetPages(TClassSetRequest request);
    ~TClassSetPages() override;
    TClassSetPages(const TClassSetPages&) = delete;
    TClassSetPages& operator=(const TClassSetPages&) = delete;

    // Draws every pupil's problems once, in list order, checking the
    // settings as the generate job does, and counts the pages: the last
    // pupil's binding, or the first refusal. Each pupil's problems go to
    // `each` when it is given; when it returns false the plan stops
    // (fcStopped). Call once, before the pages are asked for; no page is
    // made unless the plan succeeded.
    TGenerateResult Plan(const std::function<bool(const TPupilProblems&)>& each = {});

    int Count() const override;
    // Raises report::TReportError with the draw's failure when a pupil's
    // problems cannot be drawn again (asked to stop; never otherwise after a
    // plan that succeeded).
    std::unique_ptr<report::TPreparedPage> Page(int index) override;

    // The name of the worksheet, for the document's title.
    const QString& Title() const { return FTitle; }
    // Pages of each pupil's sheets; the booklet's pages and what each holds.
    int SheetPages() const { return FSheetPages; }
    const std::vector<TBookletPage>& BookletPages() const { return FBooklet; }

private:
    // A pupil's sheets, or a page of the booklet (Pupil is then its index).
    struct TSection {
        int Pupil = -1;
        bool Answers = false;
        bool operator==(const TSection&) const = default;
    };
    // The section of a page and the page's index within it.
    std::pair<TSection, int> Locate(int index) const;
    // The options a pupil's sheet is bound with: their code, if any.
    TSheetOptions PupilOptions(int pupil) const;
    // Draws a pupil's problems from their seed; touches nothing.
    TDrawResult DrawPupil(int pupil, bool answers) const;
    // Draws the pupil's problems, binds them and prepares the section's pages.
    report::TReport& Prepare(TSection section);
    // Draws the keys of a booklet page again and lays the page out.
    report::TReport& PrepareBookletPage(int page);

    TClassSetRequest FRequest;
    TWorksheets FSheets;
    QDateTime FNow;
    QString FTitle;
    int FSheetPages = 0;
    int FPupils = 0; // planned
    std::vector<TBookletPage> FBooklet;
    report::TReport FBookletPage;
    TSection FSection;
    report::TReport* FPrepared = nullptr; // holds the pages of FSection
};

} // namespace worksheets
