/*
 * Produces the image-map text file. write checks the frame rate, turns the millisecond range into
 * frames, has the model load the document's objects, truncates the file and writes the duration
 * line, then passes each frame to block. block has the model build that frame's outlines, looks up
 * each outline's object action, and returns either a MAP line, one AREA line per hotspot and the
 * block end, or nothing. Each failure goes through fail, which keeps the text for failure() and
 * returns false so it can end an || chain.
 */
#include "maker/shell/ImageMapWriter.h"

#include "maker/shell/TimeText.h"
#include "maker/shell/cZelmarin.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/system/CodePage.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace zm::maker {

namespace {

const QByteArray kLineEnd("\r\n");

std::int64_t nearest(double v)
{
    // std::nearbyint follows the current rounding mode; in the default mode halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4.
    return std::int64_t(std::nearbyint(v));
}

QByteArray line(const QString& text)
{
    return CodePage::fromUnicode(text) + kLineEnd;
}

QString number(std::int64_t v)
{
    return QString::number(std::max<std::int64_t>(v, 0));
}

// The description of a failed call, as its error info or the standard text gives it.
QString failureText(HRESULT r)
{
    const QString described = takeErrorInfo(r).description;
    return described.isEmpty() ? standardDescription(r) : described;
}

}  // namespace

std::pair<std::int64_t, std::int64_t> ImageMapWriter::frameRange(double fps, std::int32_t startMs, std::int32_t endMs)
{
    // Example: 25 fps over 1000 to 3000 ms gives first frame 26 and last frame 75, so 50 frames
    // are examined.
    return {nearest(fps * startMs / 1000.0 + 1), nearest(fps * endMs / 1000.0)};
}

std::int64_t ImageMapWriter::blockTime(std::int64_t frames, double fps)
{
    // At 25 fps, frames 3 gives 3000 / 25 = 120 ms; at 29.97 fps, frames 1 gives 33.37, rounded to
    // 33.
    return nearest(double(frames * 1000) / fps);
}

QByteArray ImageMapWriter::durationLine(std::int32_t ms)
{
    return line(QStringLiteral("DURATION=") + TimeString(std::max(ms, 0)));
}

QByteArray ImageMapWriter::mapLine(std::int64_t startMs, std::int64_t endMs, std::int16_t width, std::int16_t height)
{
    const auto time = [](std::int64_t ms) { return TimeString(std::int32_t(std::clamp<std::int64_t>(ms, 0, INT32_MAX))); };
    return line(QStringLiteral("<MAP START=%1 END=%2 COORDS=0,0,%3,%4>").arg(time(startMs), time(endMs), number(width), number(height)));
}

QByteArray ImageMapWriter::areaLine(const FrameOutline& o, const MapAction& action)
{
    const std::int32_t x1 = std::max<std::int32_t>(o.x1, 0);
    const std::int32_t y1 = std::max<std::int32_t>(o.y1, 0);
    const std::int32_t x2 = std::max<std::int32_t>(o.x2, 0);
    const std::int32_t y2 = std::max<std::int32_t>(o.y2, 0);
    QString shape = QStringLiteral("RECTANGLE");
    QStringList coords{number(x1), number(y1), number(x2), number(y2)};
    // Example: x1 10, y1 20, x2 110, y2 70 and Offset 15 give 10,20,95,20,110,70,25,70; a negative
    // x2 - Offset prints as 0 through number.
    if (o.Shape == zmdata::shpParallelogram) {
        shape = QStringLiteral("POLYGON");
        coords = {number(x1), number(y1), number(x2 - o.Offset), number(y1), number(x2), number(y2), number(x1 + o.Offset), number(y2)};
    }
    QString attribute;
    // The cases match writable; any other action gets no attribute, and block never passes one
    // here.
    switch (action.ActionID) {
    case zmdata::actlinkToHTML:
        attribute = QStringLiteral(" URL=\"%1\"").arg(quotedLink(action.Link));
        break;
    case zmdata::actLinkToZMF:
    case zmdata::actLinkToVideo:
    case zmdata::actLinkToAudio:
        attribute = QStringLiteral(" PLAYER=\"%1\"").arg(quotedLink(playerLink(action.Link)));
        break;
    case zmdata::actJump:
        attribute = QStringLiteral(" SEEK=") + TimeString(std::max(action.JumpTo, 0));
        break;
    default:
        break;
    }
    return line(QStringLiteral("<AREA  SHAPE =%1 COORDS=%2%3 ALT=\"\">").arg(shape, coords.join(QLatin1Char(',')), attribute));
}

QByteArray ImageMapWriter::endOfBlock()
{
    return QByteArray("</MAP>") + kLineEnd + kLineEnd;
}

bool ImageMapWriter::writable(std::int16_t actionId)
{
    switch (actionId) {
    case zmdata::actlinkToHTML:
    case zmdata::actLinkToZMF:
    case zmdata::actLinkToVideo:
    case zmdata::actLinkToAudio:
    case zmdata::actJump:
        return true;
    default:
        return false;
    }
}

QString ImageMapWriter::quotedLink(const QString& link)
{
    QString out;
    out.reserve(link.size());
    for (const QChar c : link) {
        if (c == QLatin1Char('"')) out += QStringLiteral("%22");
        else if (c == QLatin1Char('\r')) out += QStringLiteral("%0D");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("%0A");
        else out += c;
    }
    return out;
}

QString ImageMapWriter::playerLink(const QString& link)
{
    // Example: "clip.avi" gives "clip.rm"; a link shorter than three characters gives just "rm".
    return link.left(std::max<qsizetype>(link.size() - 3, 0)) + QStringLiteral("rm");
}

std::optional<MapAction> ImageMapWriter::actionOf(const QString& objName)
{
    const auto object = document_.GetObjectByName(objName);
    // A missing object or an object without an action gives no action, which keeps the frame out.
    const auto action = object ? object->Action() : ComPtr<zmdata::_cAction>();
    if (!action) return std::nullopt;
    return MapAction{std::int16_t(action->ActionID()), action->Link(), action->JumpTo()};
}

HRESULT ImageMapWriter::block(std::int64_t frame, std::int64_t i, double fps, QByteArray& out)
{
    // Cleared first so a frame without a block leaves out empty, which write takes as nothing to
    // write.
    out.clear();
    if (frame > INT32_MAX) return VBE_OVERFLOW;
    if (const HRESULT r = model_.MakeDrawInfo(std::int32_t(frame)); failed(r)) return r;
    const std::vector<FrameOutline>& outlines = model_.DrawInfo();
    if (outlines.empty()) return S_OK;
    // Actions are gathered before anything is written, so a later unwritable hotspot leaves out
    // empty.
    std::vector<MapAction> actions;
    for (const FrameOutline& o : outlines) {
        const auto action = actionOf(o.ObjName);
        // One hotspot a player cannot follow keeps the whole frame out of the map.
        if (!action || !writable(action->ActionID)) return S_OK;
        actions.push_back(*action);
    }
    // Times count from the first exported frame: at 25 fps, i = 2 gives START at 80 ms and END at
    // 120 ms.
    out = mapLine(blockTime(i, fps), blockTime(i + 1, fps), document_.VideoWidth(), document_.VideoHeight());
    for (std::size_t k = 0; k < outlines.size(); ++k) out += areaLine(outlines[k], actions[k]);
    out += endOfBlock();
    return S_OK;
}

bool ImageMapWriter::fail(const QString& text)
{
    failure_ = text;
    return false;
}

ImageMapWriter::Outcome ImageMapWriter::write(const QString& path, std::int32_t startMs, std::int32_t endMs, const Step& step)
{
    failure_.clear();
    // !(fps > 0) also rejects NaN and isfinite rejects infinity; both return before any file is
    // opened.
    const double fps = document_.VideoFrameRate();
    // No frame rate gives no frame times: the blocks would divide by it.
    if (!(fps > 0) || !std::isfinite(fps)) {
        fail(QStringLiteral("Division by zero"));
        return Outcome::Failed;
    }
    const auto [first, last] = frameRange(fps, startMs, endMs);
    clearErrorInfo();
    if (const HRESULT r = model_.InitData(document_.Objects().get()); failed(r)) {
        fail(failureText(r));
        return Outcome::Failed;
    }
    QFile file(path);
    // Truncate starts the file anew; Unbuffered hands each write over at once, so earlier blocks
    // stay after a cancel.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(file.errorString());
        return Outcome::Failed;
    }
    // A short write counts as failure: fail records the error and returns false, so put yields
    // false.
    const auto put = [&](const QByteArray& bytes) { return file.write(bytes) == bytes.size() || fail(file.errorString()); };
    if (!put(durationLine(std::int32_t(std::clamp<std::int64_t>(std::int64_t(endMs) - startMs, 0, INT32_MAX))))) return Outcome::Failed;
    // With no frame in range, e.g. start and end both 1000 ms at 25 fps giving first 26 and last
    // 25, n is -1 and only the duration line is written.
    const std::int64_t n = last - first;
    QByteArray bytes;
    for (std::int64_t i = 0; i <= n; ++i) {
        // n 49 reports 0 at the first frame and 100 at the last; n 0 is a single frame and reports
        // -1.
        const int percent = n > 0 ? int(i * 100 / n) : -1;
        // The step runs before each frame's block, so a cancel stops before that frame and the
        // blocks already written stay.
        if (step && step(percent)) return Outcome::Canceled;
        clearErrorInfo();
        if (const HRESULT r = block(i + first, i, fps, bytes); failed(r)) {
            fail(failureText(r));
            return Outcome::Failed;
        }
        if (!bytes.isEmpty() && !put(bytes)) return Outcome::Failed;
    }
    return Outcome::Written;
}

}  // namespace zm::maker
