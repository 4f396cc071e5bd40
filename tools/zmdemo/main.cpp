// zmdemo: writes a small content file through the content data model, reads it back into a
// fresh document and prints what it holds. Everything goes through the class registry and
// late binding, as any other program of the system would use the library.

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <array>

#include <cstdio>

using namespace zm;

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

ComPtr<IDispatch> newDocument()
{
    ComPtr<IDispatch> doc = ClassRegistry::create<IDispatch>(QStringLiteral("zmData.cZmFile"));
    if (!doc) throw AutomationError::fromResult(VBE_CANT_CREATE);
    return doc;
}

void addObject(IDispatch* doc, const QString& name, const QString& link, const QString& description, int shape, int effect,
               const std::vector<std::array<int, 6>>& keys)
{
    ComPtr<IDispatch> obj = call(doc, QStringLiteral("AddObject"), {Variant(name), Variant(link), Variant(description)}).asObject();
    put(obj.get(), QStringLiteral("Shape"), Variant(shape));
    put(obj.get(), QStringLiteral("Effect"), Variant(effect));
    for (const auto& k : keys) {
        ComPtr<IDispatch> kf = call(obj.get(), QStringLiteral("AddKeyFrame"),
                                    {Variant(k[0]), Variant(short(k[1])), Variant(short(k[2])), Variant(short(k[3])), Variant(short(k[4])), Variant(k[5] != 0)})
                                   .asObject();
        if (shape == 3) put(kf.get(), QStringLiteral("Offset"), Variant(short(12)));
    }
}

void build(IDispatch* doc, const QString& path)
{
    put(doc, QStringLiteral("FileName"), Variant(path));
    put(doc, QStringLiteral("VideoURL"), Variant(QStringLiteral("demo.avi")));
    put(doc, QStringLiteral("VideoFrameRate"), Variant(25.0f));
    put(doc, QStringLiteral("VideoWidth"), Variant(short(320)));
    put(doc, QStringLiteral("VideoHeight"), Variant(short(240)));
    put(doc, QStringLiteral("VideoDuration"), Variant(4.0f));
    addObject(doc, QStringLiteral("Ball"), QStringLiteral("https://example.org/ball"), QStringLiteral("A red ball"), 2, 2,
              {{1, 20, 20, 80, 80, 0}, {50, 200, 120, 260, 180, 0}, {100, 240, 160, 300, 220, 1}});
    addObject(doc, QStringLiteral("Sign"), QStringLiteral("sign.zmf"), QStringLiteral("Another content file"), 1, 5,
              {{10, 100, 10, 180, 60, 0}, {90, 110, 20, 190, 70, 1}});
    addObject(doc, QStringLiteral("Ramp"), QString(), QStringLiteral("A sheared box"), 3, 6, {{1, 10, 150, 120, 230, 1}});
}

void print(IDispatch* doc)
{
    out() << "Content file " << get(doc, QStringLiteral("FileName")).asString() << "\n"
          << "  format " << get(doc, QStringLiteral("VerMajor")).asLong() << '.' << get(doc, QStringLiteral("VerMinor")).asLong() << "\n"
          << "  video " << get(doc, QStringLiteral("VideoURL")).asString() << ", " << get(doc, QStringLiteral("VideoWidth")).asLong() << 'x'
          << get(doc, QStringLiteral("VideoHeight")).asLong() << ", " << get(doc, QStringLiteral("VideoFrameRate")).asString() << " fps, "
          << get(doc, QStringLiteral("VideoDuration")).asString() << " s\n";
    const int objects = get(doc, QStringLiteral("ObjNum")).asLong();
    out() << "  " << objects << " objects\n";
    for (int i = 1; i <= objects; ++i) {
        ComPtr<IDispatch> obj = call(doc, QStringLiteral("GetObjectByIndex"), {Variant(short(i))}).asObject();
        ComPtr<IDispatch> action = get(obj.get(), QStringLiteral("Action")).asObject();
        out() << "  - " << get(obj.get(), QStringLiteral("Name")).asString() << ": \"" << get(obj.get(), QStringLiteral("Description")).asString()
              << "\" shape " << get(obj.get(), QStringLiteral("Shape")).asLong() << ", effect " << get(obj.get(), QStringLiteral("Effect")).asLong()
              << ", action " << get(action.get(), QStringLiteral("ActionID")).asLong() << " -> " << get(action.get(), QStringLiteral("Link")).asString()
              << "\n";
        const int keys = get(obj.get(), QStringLiteral("KeyframeNum")).asLong();
        for (int k = 1; k <= keys; ++k) {
            ComPtr<IDispatch> kf = call(obj.get(), QStringLiteral("GetKeyFrameByIndex"), {Variant(k)}).asObject();
            out() << "      frame " << get(kf.get(), QStringLiteral("Frame")).asLong() << " at " << get(kf.get(), QStringLiteral("Position")).asLong()
                  << " ms: (" << get(kf.get(), QStringLiteral("X1")).asLong() << ',' << get(kf.get(), QStringLiteral("Y1")).asLong() << ")-("
                  << get(kf.get(), QStringLiteral("X2")).asLong() << ',' << get(kf.get(), QStringLiteral("Y2")).asLong() << ')'
                  << (get(kf.get(), QStringLiteral("IsEndFrame")).asBoolean() ? " end" : "") << "\n";
        }
    }
    out().flush();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zmdemo FILE.zmf\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    try {
        ComPtr<IDispatch> doc = newDocument();
        build(doc.get(), path);
        call(doc.get(), QStringLiteral("Save"));
        if (get(doc.get(), QStringLiteral("Changed")).asBoolean()) {
            std::fprintf(stderr, "zmdemo: could not save %s\n", argv[1]);
            return 1;
        }
        ComPtr<IDispatch> again = newDocument();
        put(again.get(), QStringLiteral("FileName"), Variant(path));
        if (!call(again.get(), QStringLiteral("Read")).asBoolean()) {
            std::fprintf(stderr, "zmdemo: could not read %s back\n", argv[1]);
            return 1;
        }
        print(again.get());
    } catch (const AutomationError& e) {
        std::fprintf(stderr, "zmdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
