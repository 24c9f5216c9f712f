// Reads a fuzzer's input as a stream of choices: numbers in a range,
// flags and texts. An input that runs out gives zeros and empty texts, so
// every input makes a complete case.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    bool Empty() const { return FAt >= FSize; }

    std::uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }

    // A whole number from `low` to `high`, both included.
    int Int(int low, int high) {
        const std::uint32_t raw = static_cast<std::uint32_t>(Byte()) << 8 | Byte();
        return low + static_cast<int>(raw % static_cast<std::uint32_t>(high - low + 1));
    }

    bool Flag() { return (Byte() & 1) != 0; }

    double Real(double low, double high) { return low + (high - low) * Int(0, 10000) / 10000.0; }

    // Up to `maxLength` bytes, taken as UTF-8 (invalid bytes included).
    std::string Bytes(int maxLength) {
        const int length = Int(0, maxLength);
        std::string text;
        for (int i = 0; i < length && !Empty(); ++i)
            text += static_cast<char>(Byte());
        return text;
    }

    QString Text(int maxLength) { return QString::fromStdString(Bytes(maxLength)); }

    // What is left, as bytes.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(FData + FAt), FSize - FAt);
        FAt = FSize;
        return rest;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};

// Stops the run as a crash, with a note of what was broken.
[[noreturn]] void Fault(const char* what);

} // namespace fuzz
