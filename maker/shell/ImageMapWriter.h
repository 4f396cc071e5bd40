#pragma once
// The image-map text file of the streaming export: for every exported frame that shows hotspots
// whose actions a player can follow, one block with each hotspot's outline and link. The merge
// tool's image-map plug-in reads it back into image-map packets.
//
// Lines are 8-bit (the content code page) and end in CR LF. Values a reader would refuse are not
// written: negative corners and jump times become 0, and '"', CR and LF inside a link are
// percent-encoded so a quoted value cannot end early or break its line.

#include "interfaces/zmData.h"
#include "maker/shell/cSegment.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace zm::maker {

class cZelmarin;

// What the map writes of a hotspot's object.
struct MapAction {
    std::int16_t ActionID = 0;
    QString Link;
    std::int32_t JumpTo = 0;
};

class ImageMapWriter {
public:
    enum class Outcome { Written, Canceled, Failed };

    // Called once per examined frame: the progress (0 to 100, or -1 when there is only one frame),
    // after which the caller lets window events run; returns true when the export was cancelled.
    using Step = std::function<bool(int percent)>;

    ImageMapWriter(zmdata::_cZmFile& document, cZelmarin& model) : document_(document), model_(model) {}

    // Writes `path` anew for the export's milliseconds startMs to endMs. Failed: nothing more was
    // written after the failure, whose text failure() gives. Canceled: the file ends after the
    // last complete block.
    Outcome write(const QString& path, std::int32_t startMs, std::int32_t endMs, const Step& step);
    QString failure() const { return failure_; }

    // --- The format, line by line (each with its CR LF) ----------------------------------------
    // The first and last frame examined (1-based); the frame rate must be positive.
    static std::pair<std::int64_t, std::int64_t> frameRange(double fps, std::int32_t startMs, std::int32_t endMs);
    // nearest(frames x 1000 / fps): where the block of the frame `frames` after the first starts.
    static std::int64_t blockTime(std::int64_t frames, double fps);
    static QByteArray durationLine(std::int32_t ms);
    static QByteArray mapLine(std::int64_t startMs, std::int64_t endMs, std::int16_t width, std::int16_t height);
    static QByteArray areaLine(const FrameOutline& outline, const MapAction& action);
    static QByteArray endOfBlock();
    // Whether a hotspot with this action can be written (a frame with any other gets no block).
    static bool writable(std::int16_t actionId);
    // A link as a quoted value carries it: '"', CR and LF percent-encoded.
    static QString quotedLink(const QString& link);
    // The PLAYER value: the link less its last three characters, then "rm".
    static QString playerLink(const QString& link);

private:
    std::optional<MapAction> actionOf(const QString& objName);
    // The block of one frame, or nothing when the frame gets none.
    HRESULT block(std::int64_t frame, std::int64_t i, double fps, QByteArray& out);
    bool fail(const QString& text);

    zmdata::_cZmFile& document_;
    cZelmarin& model_;
    QString failure_;
};

}  // namespace zm::maker
