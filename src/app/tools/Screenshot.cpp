// Saves a picture of the main window as it opens, for the documentation:
//   tallowick_screenshot <file.png> [width height]
// draws the window alone at its normal (or the given) size, offscreen;
//   tallowick_screenshot --screen <file.png> [--maximized]
// shows it on the running display (Xvfb with a window manager) at its
// normal size, or maximised, and saves the whole screen, frame and all.
//   tallowick_screenshot --practice <file.png>
// shows the practice dialog over the window, a round of divisions for a
// pupil of a store of its own, one answered right and one missed, and
// saves the dialog.
// Each starts from the default settings, whatever the user kept.
#include "app/Application.h"
#include "app/PracticeDialog.h"
#include "app/Preview.h"
#include "app/shuxue.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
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
                         "       tallowick_screenshot --practice <file.png>\n");
    return 2;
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
