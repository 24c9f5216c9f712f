/*
 * Holds the single store the window uses, opened on first need by OpenStore and kept in FStore for
 * later calls. Store wraps OpenStore with the dialogs of RefusedStore. It retries once when the
 * user has set a damaged file aside. ReviewFor and Record call OpenStore directly, so they fail
 * without asking the user anything.
 */
#include "app/WindowRecords.h"

#include "app/Application.h"
#include "records/Database.h"
#include "records/Review.h"
#include "records/Schema.h"

#include "Version.h"

#include <QDate>
#include <QDir>
#include <QLocale>

namespace app {

base::TExpected<records::TStore*> TWindowRecords::OpenStore() {
    // Once opened, the store is reused; a failed open leaves FStore empty, so the next call tries
    // again.
    if (!FStore) {
        base::TExpected<std::unique_ptr<records::TStore>> opened = records::TStore::Open(Path());
        if (!opened)
            return opened.Error();
        FStore = std::move(*opened);
    }
    return FStore.get();
}

records::TStore* TWindowRecords::Store() {
    base::TExpected<records::TStore*> store = OpenStore();
    // There is only one retry: if the new store also fails to open, nullptr is returned without a
    // second prompt.
    if (!store && RefusedStore(store.Error()))
        store = OpenStore();
    if (!store) {
        return nullptr;
    }
    return *store;
}

bool TWindowRecords::RefusedStore(const base::TFailure& failure) {
    const QString path = QDir::toNativeSeparators(Path());
    const QString what = QString::fromStdString(failure.Message);
    TDialogs& dialogs = ApplicationDialogs();
    // The file's condition is judged against the version of the last schema step.
    const records::TStoreCondition condition =
        records::ExamineStore(Path(), records::SchemaSteps().back().Version);
    if (condition == records::TStoreCondition::scNewer) {
        dialogs.ShowError(FWindow, QStringLiteral("学生档案文件由较新版本的 Tallowick 建立，"
                                                  "本程序不会改动它：\n%1\n\n%2")
                                       .arg(path, what));
        return false;
    }
    // Any condition other than newer or unsound only reports the failure; only an unsound file is
    // offered to be set aside.
    if (condition != records::TStoreCondition::scUnsound) {
        dialogs.ShowError(FWindow,
                          QStringLiteral("无法打开学生档案文件：\n%1\n\n%2").arg(path, what));
        return false;
    }
    if (!dialogs.Confirm(FWindow, QStringLiteral("学生档案文件已损坏，无法使用：\n%1\n\n%2\n\n"
                                                 "要把它改名留在原处，另建一个新的档案吗？")
                                      .arg(path, what)))
        return false;
    // SetAside gets today's date and returns the new name, which is then shown to the user.
    const base::TExpected<QString> aside = records::SetAside(Path(), QDate::currentDate());
    if (!aside) {
        ShowFailure(FWindow, aside.Error());
        return false;
    }
    dialogs.ShowMessage(
        FWindow,
        QStringLiteral("原来的档案文件已改名为：\n%1").arg(QDir::toNativeSeparators(*aside)));
    return true;
}

records::TNewSheet TWindowRecords::SheetOf(const TProblemSet& set, const records::TPupil& pupil) {
    // The decimal point comes from the system locale, and the creation time is taken in UTC.
    return records::SheetOfSet(set, QString(QLocale::system().decimalPoint()).toStdString(),
                               {pupil.Name, pupil.ClassName}, QDateTime::currentDateTimeUtc(),
                               QStringLiteral("tallowick " TALLOWICK_VERSION));
}

std::vector<TDrawnProblem> TWindowRecords::ReviewFor(const records::TPupil& pupil,
                                                     const TProblemRequest& request,
                                                     std::string_view decimalSeparator) {
    // No prompts here: when the store or the pupil's book cannot be read, the review silently
    // yields no problems.
    const base::TExpected<records::TStore*> store = OpenStore();
    if (!store)
        return {};
    const base::TExpected<records::TMistakesBook> book =
        (*store)->Book({pupil.Name, pupil.ClassName});
    if (!book)
        return {};
    // Due facts are those due on the store clock's today, not the system date.
    return records::ReviewProblems(book->Due((*store)->Clock().Today()), request,
                                   records::DefaultReviewPercent, decimalSeparator);
}

base::TExpected<std::vector<QString>>
TWindowRecords::Record(std::span<const records::TNewSheet> sheets) {
    base::TExpected<records::TStore*> store = OpenStore();
    if (!store)
        return store.Error();
    return (*store)->Record(sheets);
}

QString NotRecordedText(const base::TFailure& failure) {
    return QStringLiteral("文件已完整保存，但没有记入学生档案：\n%1")
        .arg(QString::fromStdString(failure.Message));
}

} // namespace app
