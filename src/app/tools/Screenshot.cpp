// Saves a picture of the main window as it opens, at its design size, for
// the documentation:  tallowick_screenshot <file.png> [width height]
#include "app/Application.h"
#include "app/Preview.h"
#include "app/shuxue.h"

#include <QPixmap>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    app::TApplication application(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: tallowick_screenshot <file.png> [width height]\n");
        return 2;
    }
    app::TForm1 form;
    if (argc == 4) {
        form.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    form.show();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "tallowick_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
