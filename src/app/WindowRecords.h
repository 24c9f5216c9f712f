// The window's way to the records: the store, opened the first time it is
// needed (the default file or TALLOWICK_RECORDS); a store that cannot be
// used is said over the window with its path and what is wrong, and a
// damaged one is offered to be set aside for a new one. Also records the
// sheets the window wrote for a pupil.
#pragma once

#include "base/Failure.h"
#include "problems/ProblemSet.h"
#include "records/Store.h"

#include <QString>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class QWidget;

namespace app {

class TWindowRecords {
public:
    explicit TWindowRecords(QWidget* window) : FWindow(window) {}

    // The store, opened now when it is not open yet; nullptr when it cannot
    // be used (the user has been told why).
    records::TStore* Store();
    // The same without a word to the user: the failure instead.
    base::TExpected<records::TStore*> OpenStore();
    // Where the store lives (or will).
    static QString Path() { return records::DefaultStorePath(); }

    // The sheet of a drawn set for `pupil`, made now by this program.
    static records::TNewSheet SheetOf(const TProblemSet& set, const records::TPupil& pupil);
    // The pupil's due facts that fit the request, as many as the default
    // review share; none when the store cannot be read.
    std::vector<TDrawnProblem> ReviewFor(const records::TPupil& pupil,
                                         const TProblemRequest& request,
                                         std::string_view decimalSeparator);
    // Records the sheets in one transaction; their codes, or why they were
    // not recorded (nothing then is).
    base::TExpected<std::vector<QString>> Record(std::span<const records::TNewSheet> sheets);

private:
    // Tells the user why the store at the path cannot be used; true when
    // they had a damaged one set aside, so that a new one can be opened.
    bool RefusedStore(const base::TFailure& failure);

    QWidget* FWindow;
    std::unique_ptr<records::TStore> FStore;
};

// The user's note that an output was written but not recorded.
QString NotRecordedText(const base::TFailure& failure);

} // namespace app
