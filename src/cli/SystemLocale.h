// What the CLI takes from the system locale (LC_ALL, LC_NUMERIC, LANG).
#pragma once

#include <string>

// The decimal separator of the system locale, UTF-8.
std::string SystemDecimalSeparator();
