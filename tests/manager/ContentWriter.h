#pragma once
// Content files for the manager's tests and benchmarks, written through zmData: objects with a
// box over a range of frames and an action.

#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

namespace zmtest {

struct ObjectSpec {
    QString name;
    QRect box;  // video pixels
    int action = 0;
    QString link{};
    QString description = QStringLiteral("desc");
    int effect = 5;
    QRect window{};  // the action's sub-window rectangle
    std::int32_t selStart = -1, selEnd = -1, displayTime = 0, jumpTo = 0;
    int firstFrame = 1, lastFrame = 100;
    QString frame{};  // the target frame of a web link
};

// The effects filter loads no content without objects: every file has at least one.
struct ContentSpec {
    QString videoUrl{};
    std::vector<ObjectSpec> objects{{QStringLiteral("box"), QRect(20, 20, 40, 40)}};
    int width = 160, height = 120;
    float frameRate = 25.0f;
    float duration = 4.0f;
};

// Writes a format 2.0 content file; false on failure.
bool writeContent(const QString& path, const ContentSpec& contentSpec);

}  // namespace zmtest
