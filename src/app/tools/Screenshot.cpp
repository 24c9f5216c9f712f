// Saves a picture of the main window as it opens, for the documentation:
//   tallowick_screenshot <file.png> [width height]
// draws the window alone at its normal (or the given) size, offscreen;
//   tallowick_screenshot --screen <file.png> [--maximized]
// shows it on the running display (Xvfb with a window manager) at its
// normal size, or maximised, and saves the whole screen, frame and all.
// Either starts from the default settings, whatever the user kept.
#include "app/Application.h"
#include "app/Preview.h"
#include "app/shuxue.h"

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
                         "       tallowick_screenshot --screen <file.png> [--maximized]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const bool screen = argc >= 3 && std::strcmp(argv[1], "--screen") == 0;
    if (!screen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    app::TApplication application(argc, argv);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    if (screen ? argc > 4 : argc != 2 && argc != 4) {
        return Usage();
    }
    const char* file = screen ? argv[2] : argv[1];
    app::TForm1 form;
    QPixmap picture;
    if (screen) {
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
