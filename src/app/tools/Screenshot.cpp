// Saves a picture of the main window as it opens, for the documentation:
//   tallowick_screenshot <file.png> [width height]
// draws the window alone at its normal (or the given) size, offscreen;
//   tallowick_screenshot --screen <file.png> [--maximized]
// shows it on the running display (Xvfb with a window manager) at its
// normal size, or maximised, and saves the whole screen, frame and all.
//   tallowick_screenshot --progress <pupil.png> <class.png>
// fills a temporary store with a class's synthetic term of marked sheets and
// draws the 学习情况 dialog: a pupil's page with the chart, and the class's
// table.
//   tallowick_screenshot --practice <file.png>
// shows the practice dialog over the window, a round of divisions for a
// pupil of a store of its own, one answered right and one missed, and
// saves the dialog.
// Each starts from the default settings, whatever the user kept.
#include "app/Application.h"
#include "app/PracticeDialog.h"
#include "app/Preview.h"
#include "app/ProgressDialog.h"
#include "app/PupilChoice.h"
#include "app/WindowRecords.h"
#include "app/shuxue.h"
#include "problems/ProblemSet.h"
#include "records/Store.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lets the window manager frame and place the window, and the window draw.
void Settle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

int Usage() {
    std::fprintf(stderr, "usage: tallowick_screenshot <file.png> [width height]\n"
                         "       tallowick_screenshot --screen <file.png> [--maximized]\n"
                         "       tallowick_screenshot --progress <pupil.png> <class.png>\n"
                         "       tallowick_screenshot --practice <file.png>\n");
    return 2;
}

const QDateTime TermStart(QDate(2026, 9, 7), QTime(8, 0), Qt::UTC);
constexpr int TermDays = 42;
const char* const Pupils[] = {"王小明", "李小红", "张伟", "刘洋", "陈静", "杨帆", "赵磊", "周婷"};
constexpr ProblemType Kinds[] = {ProblemType::ptAdd, ProblemType::ptSubtract,
                                 ProblemType::ptMultiply};

// A sheet of 20 problems of `kind` for pupil `k` on `day`, to record.
records::TNewSheet TermSheet(int k, int day, ProblemType kind) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = kind == ProblemType::ptMultiply ? "9" : "50";
    request.CountText = "20";
    request.Type = kind;
    request.Seed = static_cast<std::uint64_t>(day * 100 + k);
    TRandomSource random(DeterministicClock(*request.Seed));
    return records::SheetOfSet(DrawProblemSet(request, random, ".").Value(), ".",
                               {QString::fromUtf8(Pupils[k]), QStringLiteral("三年级二班")},
                               TermStart.addDays(day), QStringLiteral("screenshot"));
}

// Every pupil's school days of a term, each sheet marked with fewer misses
// as the weeks go by (some pupils better than others).
bool FillTerm(records::TStore& store) {
    std::vector<records::TNewSheet> sheets;
    for (int day = 0; day < TermDays; ++day)
        if (TermStart.addDays(day).date().dayOfWeek() <= 5)
            for (int k = 0; k < static_cast<int>(std::size(Pupils)); ++k)
                sheets.push_back(TermSheet(k, day, Kinds[(day + k) % std::size(Kinds)]));
    const base::TExpected<std::vector<QString>> codes = store.Record(sheets);
    if (!codes)
        return false;
    std::uint32_t state = 2026;
    for (std::size_t i = 0; i < codes->size(); ++i) {
        const int day = static_cast<int>(TermStart.daysTo(sheets[i].Made));
        const int pupil = static_cast<int>(i % std::size(Pupils));
        const std::uint32_t chance =
            30 - day / 2 + static_cast<std::uint32_t>(pupil) * 2 + (sheets[i].Kind == 8 ? 8 : 0);
        std::vector<records::TResult> results(sheets[i].Items.size(), records::TResult::rsRight);
        for (records::TResult& result : results) {
            state = state * 1664525u + 1013904223u;
            if ((state >> 8) % 100 < chance)
                result = (state >> 20) % 4 ? records::TResult::rsWrong : records::TResult::rsBlank;
        }
        if (!store.Mark((*codes)[i], results, sheets[i].Made.addSecs(3600)))
            return false;
    }
    return true;
}

// The 学习情况 dialog over a term's store: its two pages saved.
int ShootProgress(const char* pupilFile, const char* classFile) {
    const QTemporaryDir folder;
    qputenv("TALLOWICK_RECORDS", folder.filePath(QStringLiteral("records.sqlite")).toLocal8Bit());
    app::TForm1 form;
    records::TStore* store = form.Records().Store();
    if (!store || !FillTerm(*store)) {
        std::fprintf(stderr, "tallowick_screenshot: the term's records could not be made\n");
        return 1;
    }
    records::TClock clock;
    clock.Now = [] { return TermStart.addDays(TermDays); };
    store->SetClock(clock);
    form.cbbPupil->Refresh();
    const auto pupils = store->Pupils();
    form.cbbPupil->Choose(pupils && !pupils->empty() ? pupils->front().Id : 0);
    form.show();
    form.btnProgress->click();
    app::TProgressDialog* dialog = form.dlgProgress;
    if (!dialog)
        return 1;
    dialog->resize(860, 680);
    QApplication::processEvents();
    const bool pupil = dialog->grab().save(QString::fromLocal8Bit(pupilFile));
    dialog->Pages->setCurrentIndex(1);
    QApplication::processEvents();
    if (!pupil || !dialog->grab().save(QString::fromLocal8Bit(classFile))) {
        std::fprintf(stderr, "tallowick_screenshot: cannot write the pictures\n");
        return 1;
    }
    return 0;
}

// Types the answer into the dialog's fields and presses Enter.
void Answer(app::TPracticeDialog& dialog, const QString& first, const QString& second) {
    dialog.edtAnswer->setText(first);
    dialog.edtSecond->setText(second);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.edtAnswer, &enter);
}

// The practice dialog a moment after a miss.
QPixmap PracticePicture(app::TForm1& form) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "50";
    request.CountText = "10";
    request.Type = ProblemType::ptDivide;
    TRandomSource random(DeterministicClock(7));
    const TDrawResult drawn = DrawProblemSet(request, random, ".");
    if (!drawn)
        return {};
    form.show();
    auto* dialog = new app::TPracticeDialog(form.Records(), {0, QStringLiteral("小明"), {}}, &form);
    dialog->Start(*drawn, 7);
    dialog->chkTimed->setChecked(true);
    dialog->show();
    const ProblemForm& asked = dialog->Round().Current().Form;
    const std::int64_t dividend = asked.operands[0].whole;
    const std::int64_t divisor = asked.operands[1].whole;
    Answer(*dialog, QString::number(dividend / divisor), QString::number(dividend % divisor));
    Answer(*dialog, QStringLiteral("1"), QString());
    Settle();
    return dialog->grab();
}

} // namespace

int main(int argc, char** argv) {
    const bool screen = argc >= 3 && std::strcmp(argv[1], "--screen") == 0;
    const bool practice = argc == 3 && std::strcmp(argv[1], "--practice") == 0;
    if (!screen && !practice && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    app::TApplication application(argc, argv);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    if (argc >= 2 && std::strcmp(argv[1], "--progress") == 0)
        return argc == 4 ? ShootProgress(argv[2], argv[3]) : Usage();
    // A store of its own for the practice's pupil.
    const QTemporaryDir records;
    qputenv("TALLOWICK_RECORDS", QFile::encodeName(records.filePath(QStringLiteral("r.sqlite"))));
    if (screen || practice ? argc > 4 : argc != 2 && argc != 4) {
        return Usage();
    }
    const char* file = screen || practice ? argv[2] : argv[1];
    app::TForm1 form;
    QPixmap picture;
    if (practice) {
        picture = PracticePicture(form);
    } else if (screen) {
        if (argc == 4 && std::strcmp(argv[3], "--maximized") == 0) {
            form.showMaximized();
        } else {
            form.show();
        }
        Settle();
        picture = form.screen()->grabWindow(0);
    } else {
        if (argc == 4) {
            form.resize(std::atoi(argv[2]), std::atoi(argv[3]));
        }
        form.show();
        QApplication::processEvents();
        picture = form.grab();
    }
    if (!picture.save(QString::fromLocal8Bit(file))) {
        std::fprintf(stderr, "tallowick_screenshot: cannot write %s\n", file);
        return 1;
    }
    return 0;
}
