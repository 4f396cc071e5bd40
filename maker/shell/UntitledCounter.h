#pragma once
// Numbers of untitled documents: 1, 2, 3, ... never reused within a run. 32-bit, so the numbers go
// on past 32767 instead of overflowing.

#include <QString>

#include <cstdint>

namespace zm::maker {

class UntitledCounter {
public:
    explicit UntitledCounter(std::int32_t last = 0) : last_(last) {}
    // The next document's name: "Untitled" and the number, ".zmf".
    QString next() { return QStringLiteral("Untitled%1.zmf").arg(++last_); }
    std::int32_t last() const { return last_; }

private:
    std::int32_t last_;
};

}  // namespace zm::maker
