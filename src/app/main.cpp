// Entry of the Tallowick window: the application object, the main window as
// it was left (maximised the first time), and the message loop until the
// window is closed.
#include "app/Application.h"
#include "app/shuxue.h"
#include "report/DocumentTime.h"

int main(int argc, char** argv) {
    report::MakeHashOrderReproducible();
    app::TApplication application(argc, argv);
    app::TForm1 form;
    form.ShowAsLeft();
    return application.exec();
}
