#pragma once
// A stand-in content document with the members and dispatch identifiers the effects filter reads,
// so the filter's loads can be tested on their own.

#include "platform/automation/Dispatch.h"

#include <memory>
#include <vector>

namespace zmtest {

struct FakeKey {
    std::int32_t frame = 1;
    std::int32_t position = 0;
    bool end = false;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, offset = 0;
};

struct FakeObject {
    std::int32_t effect = 1;
    std::int32_t shape = 1;
    std::vector<FakeKey> keys;
};

struct FakeDoc {
    std::int16_t verMajor = 2;
    float frameRate = 25.0f;
    std::int16_t width = 160;
    std::int16_t height = 120;
    float duration = 4.0f;
    std::int32_t timeFormat = 2;
    std::vector<FakeObject> objects;
    bool readResult = true;
};

// What the documents made by the fake class saw.
struct FakeLog {
    std::vector<QString> fileNames;
    int reads = 0;
};

zm::ComPtr<zm::IDispatch> makeFakeContent(const FakeDoc& doc, std::shared_ptr<FakeLog> log = {});

// Registers "zmData.cZmFile" in this process as the fake, made from `doc`; undone on destruction.
// With `creatable` false the class is registered but creation fails.
class FakeContentClass {
public:
    explicit FakeContentClass(const FakeDoc& doc, bool creatable = true);
    ~FakeContentClass();
    std::shared_ptr<FakeLog> log() const;
};

}  // namespace zmtest
