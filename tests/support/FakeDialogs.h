// Test double of the window's dialogs: records every message box and answers
// the print and save dialogs as the test says, so no test waits on a modal
// dialog; records the progress an export reports.
#pragma once

#include "app/Dialogs.h"

#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

struct Shown {
    enum Kind { Message, Error, ReportError, Question } kind;
    QString text;
    bool operator==(const Shown&) const = default;
};

class FakeDialogs : public app::TDialogs {
public:
    std::vector<Shown> shown;
    // Plays the user at a question; the default answers No.
    std::function<bool(const QString&)> answerConfirm = [](const QString&) { return false; };
    bool hasPrinter = true;
    int printDialogs = 0;
    // Plays the user at the print dialog; the default cancels.
    std::function<bool(QPrinter&, int pageCount)> answerPrint = [](QPrinter&, int) {
        return false;
    };
    // The save dialogs shown: the name each proposed.
    std::vector<QString> proposed;
    // Plays the user at the save dialog: the chosen full path, or nothing to
    // cancel. The default cancels.
    std::function<std::optional<QString>(const app::TSaveDialog&)> answerSave =
        [](const app::TSaveDialog&) { return std::optional<QString>(); };
    // The steps of every export's progress: "start N", "page I", "end".
    QStringList progress;
    // Plays the user at the progress display: true cancels, asked with the
    // steps so far. The default never cancels.
    std::function<bool(const QStringList& steps)> cancelProgress;

    void ShowMessage(QWidget*, const QString& text) override {
        shown.push_back({Shown::Message, text});
    }
    void ShowError(QWidget*, const QString& text) override {
        shown.push_back({Shown::Error, text});
    }
    bool Confirm(QWidget*, const QString& text) override {
        shown.push_back({Shown::Question, text});
        return answerConfirm(text);
    }
    bool HasPrinter() override { return hasPrinter; }
    bool ExecPrintDialog(QWidget*, QPrinter& printer, int pageCount) override {
        ++printDialogs;
        return answerPrint(printer, pageCount);
    }
    bool ExecSaveDialog(QWidget*, app::TSaveDialog& dialog) override {
        proposed.push_back(dialog.FileName);
        const std::optional<QString> chosen = answerSave(dialog);
        if (chosen) {
            dialog.FileName = *chosen;
        }
        return chosen.has_value();
    }
    void ShowReportError(QWidget*, const QString& caption, const QString& text) override {
        shown.push_back({Shown::ReportError, caption + QStringLiteral(": ") + text});
    }
    std::unique_ptr<report::TProgress> ExportProgress(QWidget*) override {
        class Recorder : public report::TProgress {
        public:
            Recorder(QStringList& steps, const std::function<bool(const QStringList&)>& cancel)
                : FSteps(steps), FCancel(cancel) {}
            bool Cancelled() const override { return FCancel && FCancel(FSteps); }
            void Start(int count, const QString&) override {
                FDone = 0;
                FSteps << QStringLiteral("start %1").arg(count);
            }
            void Tick() override { FSteps << QStringLiteral("page %1").arg(FDone++); }
            void Finish() override { FSteps << QStringLiteral("end"); }

        private:
            QStringList& FSteps;
            std::function<bool(const QStringList&)> FCancel;
            int FDone = 0;
        };
        return std::make_unique<Recorder>(progress, cancelProgress);
    }
};

// Puts a fresh FakeDialogs into the running application and returns it; the
// application owns it until the next call.
FakeDialogs& InstallFakeDialogs();

} // namespace testsupport
