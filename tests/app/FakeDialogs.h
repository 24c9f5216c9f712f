// Test double of the window's dialogs: records every message box and answers
// the print dialog as the test says, so no test waits on a modal dialog.
#pragma once

#include "app/Dialogs.h"

#include <QPrinter>
#include <QString>
#include <functional>
#include <vector>

namespace apptest {

struct Shown {
    enum Kind { Message, Error } kind;
    QString text;
    bool operator==(const Shown&) const = default;
};

class FakeDialogs : public app::TDialogs {
public:
    std::vector<Shown> shown;
    bool hasPrinter = true;
    int printDialogs = 0;
    // Plays the user at the print dialog; the default cancels.
    std::function<bool(QPrinter&, int pageCount)> answerPrint = [](QPrinter&, int) {
        return false;
    };

    void ShowMessage(QWidget*, const QString& text) override {
        shown.push_back({Shown::Message, text});
    }
    void ShowError(QWidget*, const QString& text) override {
        shown.push_back({Shown::Error, text});
    }
    bool HasPrinter() override { return hasPrinter; }
    bool ExecPrintDialog(QWidget*, QPrinter& printer, int pageCount) override {
        ++printDialogs;
        return answerPrint(printer, pageCount);
    }
};

// Puts a fresh FakeDialogs into the running application and returns it; the
// application owns it until the next call.
FakeDialogs& InstallFakeDialogs();

} // namespace apptest
