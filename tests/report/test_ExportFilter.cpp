// The export routine: the order of the filter calls, how tables are handed
// over, progress, and what the engine's SilentMode does with errors.

#include "report/ExportFilter.h"
#include "report/LineView.h"
#include "report/MemoView.h"
#include "report/TableObject.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace report;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Records every call of the protocol as one line.
class TRecordingFilter : public TCustomExportFilter {
public:
    // Turned off so that Export goes straight to Start; with ShowDialog on, ShowModal is asked
    // first, as the cancelled-dialog test shows.
    TRecordingFilter() { ShowDialog = false; }

    QStringList Calls;
    // Returned by IsProcessInternal. When it is true, a table's cells are exported one by one;
    // when it is false, the table is handed over as one object.
    bool Internal = true;
    // Returned by Start; false makes Export stop right after Start and return false.
    bool Accept = true;
    QString FailOn;                // ExportObject raises for this name
    std::function<void()> OnStart; // runs inside Start, guarded

    bool Start() override {
        Calls << QStringLiteral("Start");
        if (OnStart)
            RunGuarded(OnStart);
        return Accept;
    }
    void StartPage(const TReportPage&, int index) override {
        Calls << QStringLiteral("StartPage %1").arg(index);
    }
    void ExportObject(const TView& obj) override {
        Calls << obj.Name;
        if (obj.Name == FailOn)
            throw TReportError("object failed");
    }
    void FinishPage(const TReportPage&, int index) override {
        Calls << QStringLiteral("FinishPage %1").arg(index);
    }
    void Finish() override { Calls << QStringLiteral("Finish"); }
    void AfterFinish() override { Calls << QStringLiteral("AfterFinish"); }
    bool IsProcessInternal() const override { return Internal; }
};

// Records the calls, each tick as the page it closes out of the count.
class TRecordingProgress : public TProgress {
public:
    QStringList Calls;
    void Start(int steps, const QString& text) override {
        FSteps = steps;
        FDone = 0;
        Calls << QStringLiteral("started %1 %2").arg(steps).arg(text);
    }
    // Prints the count before raising it, so the first tick of a two-page export reads "page 0/2".
    // Start resets the count, so a second export counts from 0 again.
    void Tick() override { Calls << QStringLiteral("page %1/%2").arg(FDone++).arg(FSteps); }
    void Finish() override { Calls << QStringLiteral("finished"); }

private:
    int FSteps = 0;
    int FDone = 0;
};

// Names the new child so that the recording filter's Calls can identify it.
template <class T> T* AddNamed(TView& parent, const char* name) {
    T* view = parent.Add<T>();
    view->Name = QString::fromLatin1(name);
    return view;
}

// A page with a memo holding a line, an invisible memo with a child, and
// a 3 × 2 table whose first cell spans two columns, whose cell (1, 1) is
// invisible and whose cell (0, 1) holds a line.
std::unique_ptr<TReportPage> SamplePage() {
    auto page = std::make_unique<TReportPage>();
    AddNamed<TLineView>(*AddNamed<TMemoView>(*page, "Memo"), "MemoLine");
    TMemoView* hidden = AddNamed<TMemoView>(*page, "Hidden");
    hidden->Visible = false;
    AddNamed<TLineView>(*hidden, "HiddenChild");
    auto* table = AddNamed<TTableObject>(*page, "Table");
    table->SetSize(3, 2, 50, 20);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            table->Cell(column, row)->Name = QStringLiteral("C%1%2").arg(column).arg(row);
    // The span makes C00 cover C10, so C10 is never exported.
    table->Cell(0, 0)->ColSpan = 2;
    table->Cell(1, 1)->Visible = false;
    table->UpdateBounds();
    AddNamed<TLineView>(*table->Cell(0, 1), "CellLine");
    return page;
}

// Silent mode with an error list: a TReportError is added to the list instead of leaving Export,
// as SilentModeDecidesWhatBecomesOfAnError shows.
TExportReportInfo SilentInfo(QStringList* errors) {
    TExportReportInfo info;
    info.EngineOptions.SilentMode = TSilentMode::simSilent;
    info.Errors = errors;
    return info;
}

} // namespace

TEST(ExportRoutine, CallsTheProtocolInOrderWithTablesCellByCell) {
    TPreparedPages pages;
    pages.Append(SamplePage());
    pages.Append(std::make_unique<TReportPage>());
    TRecordingFilter filter;
    ASSERT_TRUE(filter.Export(pages, {}));
    // Neither Hidden nor its child appears, so an invisible view is skipped together with its
    // children. The empty second page still gets StartPage and FinishPage.
    EXPECT_THAT(filter.Calls, ElementsAre("Start", "StartPage 0", "Memo", "MemoLine",
                                          // column by column, row by row; C10 is covered by
                                          // C00's span and C11 is invisible
                                          "C00", "C01", "CellLine", "C20", "C21", "FinishPage 0",
                                          "StartPage 1", "FinishPage 1", "Finish", "AfterFinish"));
}

TEST(ExportRoutine, ATableIsHandedOverWholeUnlessTheFilterProcessesItsCells) {
    TPreparedPages pages;
    pages.Append(SamplePage());
    TRecordingFilter filter;
    filter.Internal = false;
    ASSERT_TRUE(filter.Export(pages, {}));
    // With cell processing off, the table reaches ExportObject once, as "Table", and neither its
    // cells nor CellLine are handed over.
    EXPECT_THAT(filter.Calls, ElementsAre("Start", "StartPage 0", "Memo", "MemoLine", "Table",
                                          "FinishPage 0", "Finish", "AfterFinish"));
}

TEST(ExportRoutine, ADeclinedStartEndsTheExport) {
    TPreparedPages pages;
    pages.Append(SamplePage());
    TRecordingFilter filter;
    filter.Accept = false;
    EXPECT_FALSE(filter.Export(pages, {}));
    // A declined Start is followed by neither Finish nor AfterFinish, and the transport has been
    // released.
    EXPECT_THAT(filter.Calls, ElementsAre("Start"));
    EXPECT_EQ(filter.IOTransport(), nullptr);
}

TEST(ExportRoutine, ACancelledDialogStartsNothing) {
    struct TCancelling : TRecordingFilter {
        bool ShowModal() override { return false; }
    } filter;
    filter.ShowDialog = true;
    TPreparedPages pages;
    pages.Append(SamplePage());
    // The dialog's refusal ends Export before Start, so no protocol call is recorded at all.
    EXPECT_FALSE(filter.Export(pages, {}));
    EXPECT_TRUE(filter.Calls.isEmpty());
}

TEST(ExportRoutine, FinishPageFollowsAFailedObjectAndTheErrorLeavesTheExport) {
    TPreparedPages pages;
    pages.Append(SamplePage());
    pages.Append(SamplePage());
    TRecordingFilter filter;
    filter.FailOn = QStringLiteral("C01");
    EXPECT_THROW(filter.Export(pages, {}), TReportError);
    // FinishPage 0 still follows the failed C01, but the error then leaves Export: page 1 never
    // starts, and neither Finish nor AfterFinish runs.
    EXPECT_THAT(filter.Calls, ElementsAre("Start", "StartPage 0", "Memo", "MemoLine", "C00", "C01",
                                          "FinishPage 0"));
    EXPECT_EQ(filter.IOTransport(), nullptr);
}

TEST(ExportRoutine, ReportsProgressPerPageWhenShowProgressIsSet) {
    TPreparedPages pages;
    pages.Append(std::make_unique<TReportPage>());
    pages.Append(std::make_unique<TReportPage>());
    TRecordingProgress progress;
    TRecordingFilter filter;
    filter.Progress = &progress;
    ASSERT_TRUE(filter.Export(pages, {}));
    // Start receives the page count (2) and the wait text; one tick follows each page.
    EXPECT_THAT(progress.Calls,
                ElementsAre("started 2 请稍候…", "page 0/2", "page 1/2", "finished"));

    progress.Calls.clear();
    filter.ShowProgress = false;
    ASSERT_TRUE(filter.Export(pages, {}));
    // With ShowProgress off, the progress object is not called at all.
    EXPECT_TRUE(progress.Calls.isEmpty());
}

TEST(ExportRoutine, ACancelStopsBeforeTheNextPageWithoutFinishAndRemovesTheStaging) {
    // The user cancels while page `at` is exported; the routine asks before
    // every page and before Finish (at = 3: during the last page).
    struct TCancelling : TRecordingProgress {
        int At = 0;
        mutable int Asked = 0;
        // Each question raises Asked, and the answer turns to yes once Asked exceeds At + 1. For
        // At 0: the question before page 0 (1) is no and the one before page 1 (2) is yes, so only
        // page 0 runs. For At 2: the questions before pages 0 to 2 are no, and the fourth, before
        // Finish, is yes.
        bool Cancelled() const override { return ++Asked > At + 1; }
    };
    struct Case {
        int at;
        std::vector<const char*> calls;
    } cases[] = {
        {0, {"Start", "StartPage 0", "FinishPage 0"}},
        {2,
         {"Start", "StartPage 0", "FinishPage 0", "StartPage 1", "FinishPage 1", "StartPage 2",
          "FinishPage 2"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir staging;
        TPreparedPages pages;
        for (int i = 0; i < 3; ++i)
            pages.Append(std::make_unique<TReportPage>());
        TCancelling progress;
        progress.At = c.at;
        TRecordingFilter filter;
        filter.Progress = &progress;
        filter.ShowProgress = false; // nothing shown, still asked
        // Asking for the temporary filter creates the staging folder, so the emptiness check after
        // the cancel shows that the folder was removed.
        filter.OnStart = [&] { filter.IOTransport()->TempFilter(); };
        TExportReportInfo info;
        info.EngineOptions.TempDir = staging.path();
        EXPECT_FALSE(filter.Export(pages, info));
        EXPECT_TRUE(filter.Cancelled());
        EXPECT_THAT(filter.Calls, ElementsAreArray(c.calls)) << c.at;
        EXPECT_TRUE(QDir(staging.path()).isEmpty());
        EXPECT_EQ(filter.IOTransport(), nullptr);
    }
}

TEST(ExportRoutine, GivesTheFilterATransportWithAStagingFolderRemovedAfterwards) {
    QTemporaryDir staging;
    QTemporaryDir output;
    TPreparedPages pages;
    QString stagingFolder;
    QString transportFile;
    TRecordingFilter filter;
    filter.FileName = output.filePath(QStringLiteral("x.docx"));
    filter.OnStart = [&] {
        transportFile = filter.IOTransport()->FileName;
        // Read while Start runs, when the transport and its staging folder exist; after Export
        // both are gone.
        stagingFolder = filter.IOTransport()->TempFilter().BasePath;
    };
    TExportReportInfo info;
    info.EngineOptions.TempDir = staging.path();
    ASSERT_TRUE(filter.Export(pages, info));
    EXPECT_EQ(transportFile, filter.FileName);
    // The staging folder is made under the engine's TempDir.
    EXPECT_TRUE(stagingFolder.startsWith(staging.path()));
    EXPECT_FALSE(QFileInfo::exists(stagingFolder));
    EXPECT_EQ(filter.IOTransport(), nullptr);
}

TEST(ExportRoutine, BeforeStartPlacesABareFileNameInTheDefaultPath) {
    struct Case {
        const char* fileName;
        const char* defaultPath;
        const char* result;
    } cases[] = {{"a.docx", "/data", "/data/a.docx"},
                 {"/home/u/a.docx", "/data", "/home/u/a.docx"},
                 {"a.docx", "", "a.docx"},
                 {"", "/data", ""}};
    for (const Case& c : cases) {
        TRecordingFilter filter;
        filter.FileName = QString::fromLatin1(c.fileName);
        filter.DefaultPath = QString::fromLatin1(c.defaultPath);
        filter.BeforeStart();
        EXPECT_EQ(filter.FileName, QString::fromLatin1(c.result)) << c.fileName;
    }
}

TEST(ExportRoutine, SilentModeDecidesWhatBecomesOfAnError) {
    TPreparedPages pages;
    TRecordingFilter filter;
    filter.OnStart = [] { throw TReportError("disk full"); };

    QStringList errors;
    // In silent mode the error is collected and Export still returns true. With no pages, Start is
    // followed straight by Finish and AfterFinish.
    ASSERT_TRUE(filter.Export(pages, SilentInfo(&errors)));
    EXPECT_THAT(errors, ElementsAre("disk full"));
    EXPECT_THAT(filter.Calls, ElementsAre("Start", "Finish", "AfterFinish")); // the export went on

    // By default the error ends the export, for its writer to return.
    EXPECT_THROW(filter.Export(pages, {}), TReportError);

    // Errors of other kinds are not the engine's to handle.
    filter.OnStart = [] { throw std::logic_error("bug"); };
    // Silent mode deals only with TReportError; a std::logic_error leaves Export even when an
    // error list is given.
    EXPECT_THROW(filter.Export(pages, SilentInfo(&errors)), std::logic_error);
}
