// zmdemo [--help] FILE.zmf: writes a demo clip of moving objects (demo.avi beside the content
// file) and a content file whose hotspots follow them, through the content data model; reads it
// back into a fresh document and prints what it holds. Everything goes through the class registry and late
// binding, as any other program of the system would use the library.

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "tools/zmdemo/DemoClip.h"
#include "platform/demo/DemoScene.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

#include <cstdio>

using namespace zm;

namespace {

// One stream on standard output shared by every print call; it buffers, so print flushes it at the
// end.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Creates an empty content document by class name through the registry; a failed creation becomes
// an AutomationError with VBE_CANT_CREATE, which main's single catch handles.
ComPtr<IDispatch> newDocument()
{
    ComPtr<IDispatch> doc = ClassRegistry::create<IDispatch>(QStringLiteral("zmData.cZmFile"));
    if (!doc) throw AutomationError::fromResult(VBE_CANT_CREATE);
    return doc;
}

// Adds the scene object at zero-based `index` to the document: AddObject takes name, link and
// description, and the returned object's Action sub-object gets the click behaviour.
void addObject(IDispatch* doc, int index)
{
    const demo::SceneObject& o = demo::DemoScene::objects()[index];
    ComPtr<IDispatch> obj = call(doc, QStringLiteral("AddObject"), {Variant(o.name), Variant(o.link), Variant(o.description)}).asObject();
    put(obj.get(), QStringLiteral("Shape"), Variant(short(o.shape)));
    put(obj.get(), QStringLiteral("Effect"), Variant(short(o.effect)));
    ComPtr<IDispatch> action = get(obj.get(), QStringLiteral("Action")).asObject();
    put(action.get(), QStringLiteral("ActionID"), Variant(short(o.action)));
    put(action.get(), QStringLiteral("Link"), Variant(o.link));
    put(action.get(), QStringLiteral("JumpTo"), Variant(o.jumpTo));
    put(action.get(), QStringLiteral("DisplayTime"), Variant(o.displayTime));
    // The window properties are set only for a non-empty rectangle; otherwise the action keeps the
    // document's own values.
    if (!o.window.isEmpty()) {
        put(action.get(), QStringLiteral("WindowLeft"), Variant(o.window.left()));
        put(action.get(), QStringLiteral("WindowTop"), Variant(o.window.top()));
        put(action.get(), QStringLiteral("WindowWidth"), Variant(o.window.width()));
        put(action.get(), QStringLiteral("WindowHeight"), Variant(o.window.height()));
    }
    // Key frames at a fixed step follow the object; the last one ends the hotspot.
    for (int f = 1; f <= demo::DemoScene::kFrames; f = f == demo::DemoScene::kFrames ? f + 1 : std::min(f + demo::DemoScene::kKeyStep, int(demo::DemoScene::kFrames))) {
        // f starts at 1 and steps by kKeyStep, clamped to kFrames, so the last frame is visited
        // exactly once: with 10 frames and a step of 4 the loop visits 1, 5, 9 and 10, then f
        // becomes 11 and the loop stops.
        const QRect b = demo::DemoScene::box(index, f);
        // Arguments are frame, left, top, right and bottom as shorts, and the end flag; QRect's
        // right() and bottom() are inclusive (left + width - 1).
        ComPtr<IDispatch> kf = call(obj.get(), QStringLiteral("AddKeyFrame"),
                                    {Variant(f), Variant(short(b.left())), Variant(short(b.top())), Variant(short(b.right())),
                                     Variant(short(b.bottom())), Variant(f == demo::DemoScene::kFrames)})
                                   .asObject();
        // Only objects with shape 3 get an Offset, kShear, on each key frame.
        if (o.shape == 3) put(kf.get(), QStringLiteral("Offset"), Variant(short(demo::DemoScene::kShear)));
    }
}

// Sets the file name and the video description, then adds every scene object in scene order.
// VideoURL is the relative name demo.avi, matching the clip that main writes beside the content
// file. The duration is frames divided by rate: 100 frames at 25 fps gives 4 s.
void build(IDispatch* doc, const QString& path)
{
    put(doc, QStringLiteral("FileName"), Variant(path));
    put(doc, QStringLiteral("VideoURL"), Variant(QStringLiteral("demo.avi")));
    put(doc, QStringLiteral("VideoFrameRate"), Variant(float(demo::DemoScene::kRate)));
    put(doc, QStringLiteral("VideoWidth"), Variant(short(demo::DemoScene::kWidth)));
    put(doc, QStringLiteral("VideoHeight"), Variant(short(demo::DemoScene::kHeight)));
    put(doc, QStringLiteral("VideoDuration"), Variant(float(demo::DemoScene::kFrames) / demo::DemoScene::kRate));
    // Objects are added in zero-based scene order, while print reads them back one-based.
    for (int i = 0; i < int(demo::DemoScene::objects().size()); ++i) addObject(doc, i);
}

// Prints what the document itself reports after Read, through property gets, so the output shows
// the saved file rather than the scene's values.
void print(IDispatch* doc)
{
    out() << "Content file " << get(doc, QStringLiteral("FileName")).asString() << "\n"
          << "  format " << get(doc, QStringLiteral("VerMajor")).asLong() << '.' << get(doc, QStringLiteral("VerMinor")).asLong() << "\n"
          << "  video " << get(doc, QStringLiteral("VideoURL")).asString() << ", " << get(doc, QStringLiteral("VideoWidth")).asLong() << 'x'
          << get(doc, QStringLiteral("VideoHeight")).asLong() << ", " << get(doc, QStringLiteral("VideoFrameRate")).asString() << " fps, "
          << get(doc, QStringLiteral("VideoDuration")).asString() << " s\n";
    const int objects = get(doc, QStringLiteral("ObjNum")).asLong();
    out() << "  " << objects << " objects\n";
    // Objects and key frames are indexed from 1 up to ObjNum and KeyframeNum.
    for (int i = 1; i <= objects; ++i) {
        ComPtr<IDispatch> obj = call(doc, QStringLiteral("GetObjectByIndex"), {Variant(short(i))}).asObject();
        ComPtr<IDispatch> action = get(obj.get(), QStringLiteral("Action")).asObject();
        out() << "  - " << get(obj.get(), QStringLiteral("Name")).asString() << ": \"" << get(obj.get(), QStringLiteral("Description")).asString()
              << "\" shape " << get(obj.get(), QStringLiteral("Shape")).asLong() << ", effect " << get(obj.get(), QStringLiteral("Effect")).asLong()
              << ", action " << get(action.get(), QStringLiteral("ActionID")).asLong() << " -> " << get(action.get(), QStringLiteral("Link")).asString();
        // A display time of zero is left out of the line.
        if (const int shown = get(action.get(), QStringLiteral("DisplayTime")).asLong()) out() << " (shown " << shown << " ms)";
        out() << "\n";
        const int keys = get(obj.get(), QStringLiteral("KeyframeNum")).asLong();
        for (int k = 1; k <= keys; ++k) {
            ComPtr<IDispatch> kf = call(obj.get(), QStringLiteral("GetKeyFrameByIndex"), {Variant(k)}).asObject();
            out() << "      frame " << get(kf.get(), QStringLiteral("Frame")).asLong() << " at " << get(kf.get(), QStringLiteral("Position")).asLong()
                  << " ms: (" << get(kf.get(), QStringLiteral("X1")).asLong() << ',' << get(kf.get(), QStringLiteral("Y1")).asLong() << ")-("
                  << get(kf.get(), QStringLiteral("X2")).asLong() << ',' << get(kf.get(), QStringLiteral("Y2")).asLong() << ')'
                  << (get(kf.get(), QStringLiteral("IsEndFrame")).asBoolean() ? " end" : "") << "\n";
        }
    }
    // The shared stream buffers, so it is flushed before main returns.
    out().flush();
}

}  // namespace

// Writes the clip first, then builds and saves the content file, then reads it into a second
// document and prints that. It returns 0 on success, 1 when writing, saving or reading fails, and
// 2 for a bad command line.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a demo clip of moving objects (demo.avi beside FILE.zmf) and the content file FILE.zmf whose hotspots follow them."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE.zmf"), QStringLiteral("The content file to write."));
    // Nothing is written unless the command line is exactly one file name.
    if (!parser.parse(QCoreApplication::arguments())) {
        // A parse error prints the error and then the help text to standard error.
        std::fprintf(stderr, "zmdemo: %s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    // No file name or more than one gets the help text on standard error and exit code 2.
    if (parser.positionalArguments().size() != 1) {
        std::fputs(qPrintable(parser.helpText()), stderr);
        return 2;
    }
    // Made absolute so the clip's folder and the document's FileName agree whatever the working
    // directory.
    const QString path = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    QString error;
    // If the clip cannot be written, no content file is written either.
    if (!demo::DemoClip::write(QFileInfo(path).absolutePath() + QStringLiteral("/demo.avi"), &error)) {
        std::fprintf(stderr, "zmdemo: %s\n", qPrintable(error));
        return 1;
    }
    try {
        ComPtr<IDispatch> doc = newDocument();
        build(doc.get(), path);
        // Success is judged by the Changed flag afterwards: a document still marked changed after
        // Save counts as not saved.
        call(doc.get(), QStringLiteral("Save"));
        if (get(doc.get(), QStringLiteral("Changed")).asBoolean()) {
            std::fprintf(stderr, "zmdemo: could not save %s\n", qPrintable(path));
            return 1;
        }
        // A fresh document, so the printed values come from the file rather than from the document
        // just built.
        ComPtr<IDispatch> again = newDocument();
        put(again.get(), QStringLiteral("FileName"), Variant(path));
        if (!call(again.get(), QStringLiteral("Read")).asBoolean()) {
            std::fprintf(stderr, "zmdemo: could not read %s back\n", qPrintable(path));
            return 1;
        }
        print(again.get());
    } catch (const AutomationError& e) {
        std::fprintf(stderr, "zmdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
