#include "cli/SystemLocale.h"

#include <QLocale>

std::string SystemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}
