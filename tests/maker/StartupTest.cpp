// The program's start: one running copy, the component check against a registry folder, the
// first document.

#include "maker/shell/ComponentCheck.h"
#include "maker/shell/MakerStartup.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/SingleInstance.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"
#include "tests/support/TestNeeds.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace zm;
using namespace zm::maker;

namespace {

TEST(Startup, ASecondInstanceShowsItsMessageAndEnds)
{
    SingleInstance first(QStringLiteral("zmMakerStartupTest"));
    ASSERT_TRUE(first.acquire());
    SingleInstance second(QStringLiteral("zmMakerStartupTest"));
    ScriptedPrompts prompts;
    // Only the first object holds the name, so the start shows one OK-only prompt and returns exit
    // code 0 with no frame.
    const StartResult result = startMaker(QString(), second);
    EXPECT_FALSE(result.frame);
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "An Instance of Zelmarin Maker is Running Now.");
    EXPECT_EQ(prompts.shown()[0].style, vbOKOnly);
    EXPECT_EQ(prompts.shown()[0].title, kAppTitle);
}

// A registry folder with the build's registrations except the libraries named.
QString registryWithout(const QTemporaryDir& dir, const QStringList& leftOut)
{
    // Copies each .reg file of the build's registry folder whose name contains none of the
    // left-out names. It returns the copy's folder so it can be used for ZELMARIN_REGISTRY.
    const QDir source(ClassRegistry::folder());
    for (const QString& name : source.entryList({"*.reg"}, QDir::Files)) {
        bool skip = false;
        for (const QString& lib : leftOut) skip = skip || name.contains(lib);
        if (!skip) QFile::copy(source.filePath(name), dir.filePath(name));
    }
    return dir.path();
}

TEST(Startup, AMissingLibraryIsNamedAndNoLaterClassIsTried)
{
    if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "a library of the program is not in this build";
    struct Case {
        QStringList leftOut;
        const char* fileName;
        int triedBefore;
    } cases[] = {{{"libZelEdit"}, "ZELEDIT.DLL", 0}, {{"libFavlist"}, "FAVLIST.DLL", 4}, {{"libTracer", "libFavlist"}, "TRACER.DLL", 3}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        zmtest::ScopedEnv env("ZELMARIN_REGISTRY", registryWithout(dir, c.leftOut));
        ScriptedPrompts prompts;
        QStringList tried;
        // The check gets its ProgIDs through this callback, which records each one and reports
        // whether the class registry created the object.
        const bool ok = CheckComponents([&tried](const QString& progId) {
            tried << progId;
            ComPtr<IUnknown> p;
            const bool created = succeeded(ClassRegistry::createObject(progId, IUnknown::iid, p.put()));
            clearErrorInfo();
            return created;
        });
        EXPECT_FALSE(ok);
        // One more try than the index shows that the check stops at the first class that can't be
        // created.
        EXPECT_EQ(tried.size(), c.triedBefore + 1) << c.fileName;
        ASSERT_EQ(prompts.shown().size(), 1u);
        const Component& missing = requiredComponents()[std::size_t(c.triedBefore)];
        EXPECT_EQ(missing.fileName, c.fileName);
        EXPECT_EQ(prompts.shown()[0].text, componentMessage(missing));
        EXPECT_EQ(prompts.shown()[0].style, vbCritical);
        EXPECT_EQ(prompts.shown()[0].title, kAppTitle);
    }
}

TEST(Startup, AFailedCheckEndsTheProgramWithoutAFrame)
{
    QTemporaryDir dir;
    // ZelEdit, the first required component, is left out, so the check fails here even without the
    // build guard the other tests use.
    zmtest::ScopedEnv env("ZELMARIN_REGISTRY", registryWithout(dir, {"libZelEdit"}));
    SingleInstance instance(QStringLiteral("zmMakerCheckTest"));
    ScriptedPrompts prompts;
    const StartResult result = startMaker(QString(), instance);
    EXPECT_FALSE(result.frame);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(prompts.texts().join("|").startsWith("Can not creat cZelEdit class."));
}

TEST(Startup, AnEmptyCommandLineGivesAMaximisedUntitled1AndReady)
{
    if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "a library of the program is not in this build";
    SingleInstance instance(QStringLiteral("zmMakerEmptyTest"));
    ScriptedPrompts prompts;
    const StartResult result = startMaker(QString(), instance);
    ASSERT_TRUE(result.frame);
    FrameWindow& frame = *result.frame;
    // An empty path opens exactly one untitled document, maximised in the MDI area, and shows no
    // prompt.
    ASSERT_EQ(frame.OpenedForms().size(), 1);
    DocumentWindow* doc = frame.OpenedForms().front();
    EXPECT_EQ(doc->windowTitle(), "Corvane Zelmarin - Untitled1.zmf");
    EXPECT_TRUE(frame.mdiArea()->subWindowList().front()->isMaximized());
    EXPECT_EQ(frame.statusText(), "Ready");
    EXPECT_EQ(frame.DefaultWindowState, 2);
    EXPECT_EQ(frame.Caption(), "Corvane Zelmarin Maker");
    EXPECT_TRUE(frame.helpFile().endsWith("/zmMaker.hlp"));
    EXPECT_TRUE(prompts.shown().empty());
}

TEST(Startup, TheCommandLineIsOnePathTakenAsTyped)
{
    // Arguments after the program's name are joined with single spaces, and quotes are kept as
    // typed.
    EXPECT_EQ(commandLinePath({"zmMaker"}), "");
    EXPECT_EQ(commandLinePath({"zmMaker", "\"/a b/c.zmf\""}), "\"/a b/c.zmf\"");
    EXPECT_EQ(commandLinePath({"zmMaker", "/a", "b.zmf"}), "/a b.zmf");
}

}  // namespace
