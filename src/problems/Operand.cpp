#include "problems/Operand.h"

#include "problems/NumberText.h"

Operand WholeOperand(std::int64_t whole) {
    return Operand{static_cast<double>(whole), IntegerText(whole)};
}

void AddDecimals(Operand& operand, const GenerationSettings& settings, RandomSource& random,
                 std::string_view decimalSeparator) {
    int places = 0;
    switch (settings.decimalMode) {
    case DecimalMode::None:
        return;
    case DecimalMode::Fixed:
        places = settings.fixedPlaces;
        break;
    case DecimalMode::UpTo:
        random.Reseed();
        places = random.RandomBelow(settings.maxPlaces + 1);
        if (places == 0)
            return;
        break;
    }
    random.Reseed();
    operand.value += TruncateDecimals(places, random.RandomFraction());
    operand.text = FixedText(operand.value, places, decimalSeparator);
}
