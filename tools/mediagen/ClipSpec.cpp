/*
 * Maps each container to and from its command-line name through one table, and derives a clip's
 * file extension, cache file name and length in nanoseconds from its fields. The file name puts
 * every field that changes the clip's content into one string, so two specs differing in any of
 * them never share a cached file.
 */
#include "tools/mediagen/ClipSpec.h"

#include <array>
#include <utility>

namespace zm::mediagen {

namespace {
// The one table both lookups walk in order; a container missing from it gets an empty name and
// cannot be parsed.
constexpr std::array<std::pair<Container, const char*>, 13> kNames{{
    {Container::AviMjpeg, "avi-mjpeg"},
    {Container::AviRaw, "avi-raw"},
    {Container::MovMjpeg, "mov-mjpeg"},
    {Container::MovH264, "mov-h264"},
    {Container::Mpeg, "mpg"},
    {Container::Dat, "dat"},
    {Container::FfMpeg1, "mpg-ffmpeg1"},
    {Container::FfMpeg2, "mpg-ffmpeg2"},
    {Container::FfDat, "dat-ffmpeg"},
    {Container::PsMux, "mpg-psmux"},
    {Container::PsMuxUnparsed, "mpg-psmux-unparsed"},
    {Container::PsMuxEs, "mpg-psmux-es"},
    {Container::TsH264, "ts-h264"},
}};
}  // namespace

QString ClipSpec::containerName(Container c)
{
    for (const auto& [container, name] : kNames)
        if (container == c) return QString::fromLatin1(name);
    return {};
}

std::optional<Container> ClipSpec::parseContainer(const QString& text)
{
    for (const auto& [container, name] : kNames)
        if (text == QLatin1String(name)) return container;
    // The match is exact and case-sensitive, so "AVI-MJPEG" or an empty text gives nullopt.
    return std::nullopt;
}

QString ClipSpec::extension() const
{
    switch (container) {
    case Container::AviMjpeg:
    case Container::AviRaw: return QStringLiteral("avi");
    case Container::MovMjpeg:
    case Container::MovH264: return QStringLiteral("mov");
    case Container::Mpeg:
    case Container::FfMpeg1:
    case Container::FfMpeg2:
    case Container::PsMux:
    case Container::PsMuxUnparsed:
    case Container::PsMuxEs: return QStringLiteral("mpg");
    case Container::Dat:
    case Container::FfDat: return QStringLiteral("dat");
    case Container::TsH264: return QStringLiteral("ts");
    }
    // Reached only for a value outside the listed cases; the extension is then empty.
    return {};
}

QString ClipSpec::fileName() const
{
    // The two AVI kinds and MovMjpeg code every frame alone, so `gop` cannot change them and stays
    // out of their name. The default spec gives "clip2-avi-mjpeg-100f-160x120-25_1.avi", and
    // MovH264 with the same fields gives "clip2-mov-h264-100f-160x120-25_1-g12.mov".
    const bool longGop = container != Container::AviMjpeg && container != Container::AviRaw && container != Container::MovMjpeg;
    return QStringLiteral("clip2-%1-%2f-%3x%4-%5_%6%7%8.%9")
        .arg(containerName(container))
        .arg(frames)
        .arg(width)
        .arg(height)
        .arg(rateNum)
        .arg(rateDen)
        .arg(audio ? QStringLiteral("-sound") : QString())
        .arg(longGop ? QStringLiteral("-g%1").arg(gop) : QString())
        .arg(extension());
}

std::int64_t ClipSpec::duration() const
{
    // Multiplying before dividing keeps exact results for fractional rates: 100 frames at 25/1
    // give 4,000,000,000 ns. A rateNum of zero or below gives 0 rather than a division by zero.
    return rateNum > 0 ? std::int64_t(frames) * 1'000'000'000LL * rateDen / rateNum : 0;
}

}  // namespace zm::mediagen
