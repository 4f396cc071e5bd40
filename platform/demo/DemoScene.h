#pragma once
// The demo's scene: three objects moving over a background, each frame drawn from the same
// motion the content file's key frames follow, so the hotspots sit on the objects.

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

namespace zm::demo {

struct SceneObject {
    QString name;
    QString description;
    int shape;   // 1 rectangle, 2 ellipse, 3 parallelogram
    int effect;  // the effects filter's effect
    int action;  // the action type
    QString link{};
    int jumpTo = 0;       // milliseconds, for a jump
    int displayTime = 0;  // milliseconds a text or picture stays shown (0 closes it at once)
    QRect window{};       // where a text or picture shows, in video pixels; empty: the viewer's default
};

class DemoScene {
public:
    static constexpr int kWidth = 320, kHeight = 240, kFrames = 150, kRate = 25;
    static constexpr int kKeyStep = 5;       // a key frame every this many frames
    static constexpr int kShear = 20;        // the parallelogram's offset
    static constexpr int kTextTime = 4000;   // how long the ramp's text stays, in milliseconds

    static const std::vector<SceneObject>& objects();
    // Where object `index` is in frame `frame` (1-based), in video pixels.
    static QRect box(int index, int frame);
    // The picture of frame `frame` (1-based).
    static QImage picture(int frame);
};

}  // namespace zm::demo
