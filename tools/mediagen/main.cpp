// zmmediagen: writes a test clip whose frames carry their numbers as bar codes.
//   zmmediagen CONTAINER OUTPUT [--frames N] [--size WxH] [--rate NUM/DEN] [--gop N] [--sound]
// CONTAINER: avi-mjpeg, avi-raw, mov-mjpeg, mov-h264, mpg, dat, mpg-ffmpeg1, mpg-ffmpeg2, dat-ffmpeg,
// mpg-psmux, mpg-psmux-unparsed, mpg-psmux-es, ts-h264.

#include "tools/mediagen/ClipGenerator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace zm::mediagen;

namespace {

// Status 2 means bad arguments, kept apart from 1, which means a failed generation.
int usage()
{
    std::fprintf(stderr, "usage: zmmediagen avi-mjpeg|avi-raw|mov-mjpeg|mov-h264|mpg|dat|mpg-ffmpeg1|mpg-ffmpeg2|dat-ffmpeg|mpg-psmux|mpg-psmux-unparsed|mpg-psmux-es|ts-h264 OUTPUT"
                         " [--frames N] [--size WxH] [--rate NUM/DEN] [--gop N] [--sound]\n");
    return 2;
}

bool parseOptions(const QStringList& args, ClipSpec& clipSpec)
{
    // Options start at index 3, after the program name, the container and the output path.
    for (int i = 3; i < args.size(); ++i) {
        const QString& a = args[i];
        // The next argument is taken up front, even for an option that turns out to need none.
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        bool ok = true;
        // --sound is the only option without a value.
        if (a == QLatin1String("--sound")) {
            clipSpec.audio = true;
            continue;
        }
        // Every other option, known or not, needs a non-empty next argument; a trailing "--frames"
        // fails here.
        if (value.isEmpty()) return false;
        // Steps past the value so it is not read as an option.
        ++i;
        if (a == QLatin1String("--frames")) {
            clipSpec.frames = value.toInt(&ok);
        } else if (a == QLatin1String("--gop")) {
            clipSpec.gop = value.toInt(&ok);
        } else if (a == QLatin1String("--size") || a == QLatin1String("--rate")) {
            // "--size 320x240" splits on 'x' and "--rate 30000/1001" splits on '/'.
            const QStringList parts = value.split(a == QLatin1String("--size") ? QLatin1Char('x') : QLatin1Char('/'));
            // Exactly two parts, both integers: "320x" yields an empty second part whose toInt
            // fails, so parsing stops with false.
            bool ok2 = parts.size() == 2;
            const int x = ok2 ? parts[0].toInt(&ok) : 0;
            const int y = ok2 ? parts[1].toInt(&ok2) : 0;
            ok = ok && ok2;
            (a == QLatin1String("--size") ? clipSpec.width : clipSpec.rateNum) = x;
            (a == QLatin1String("--size") ? clipSpec.height : clipSpec.rateDen) = y;
        } else {
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return usage();
    const auto container = ClipSpec::parseContainer(args[1]);
    ClipSpec clipSpec;
    // The container is checked before the options are parsed, but it is stored only after they
    // succeed; parseOptions leaves it alone.
    if (!container || !parseOptions(args, clipSpec)) return usage();
    clipSpec.container = *container;
    QString error;
    // Writes straight to the given path, not through the cache.
    if (!ClipGenerator::generate(clipSpec, args[2], &error)) {
        std::fprintf(stderr, "zmmediagen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
