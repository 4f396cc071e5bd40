/*
 * Applies puts and resets to a document's video facts; a design-time video also becomes VideoURL
 * while that is empty or only spaces.
 */
#include "data/VideoFacts.h"

namespace zmdata {

namespace {

bool onlySpaces(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

}  // namespace

void VideoFacts::putDesignTimeVideo(const QString& v)
{
    designTimeVideo = v;
    if (onlySpaces(videoURL)) videoURL = v;
}

void VideoFacts::resetForRead()
{
    const std::int32_t keep = reserved;
    *this = VideoFacts{};
    reserved = keep;
}

void VideoFacts::resetForFormat10()
{
    timeFormat = zmtfFrames;
    frameRate = 0;
}

}  // namespace zmdata
