/*
 * Checks at start-up that each required automation class can be created, and stops at the first
 * that cannot. requiredComponents holds the fixed list. CheckComponents walks that list in order,
 * creating each class through either the caller's function or the class registry. On a failure it
 * builds the text with componentMessage, shows it, and returns false.
 */
#include "maker/shell/ComponentCheck.h"

#include "maker/shell/MakerTexts.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ErrorInfo.h"
#include "platform/system/Prompts.h"

#include <QStringList>

namespace zm::maker {

const std::vector<Component>& requiredComponents()
{
    // A function-local static is built once, on the first call, so every call returns the same
    // list in the same order.
    static const std::vector<Component> list{
        {QStringLiteral("ZelEdit.cZelEdit"), QStringLiteral("Can not creat cZelEdit class."), QStringLiteral("ZELEDIT.DLL")},
        {QStringLiteral("ZelFilGraph.FilGraph"), QStringLiteral("Can not creat Zelmarin FilterGraph."), QStringLiteral("ZELSERVER.DLL")},
        {QStringLiteral("zmData.cZmFile"), QStringLiteral("Can not creat Zelmarin Data class."), QStringLiteral("ZMDATA.DLL")},
        {QStringLiteral("Tracer.HistmTrack"), QStringLiteral("Can not creat Tracer class."), QStringLiteral("TRACER.DLL")},
        {QStringLiteral("Favlist.cNetscapeBookmark"), QStringLiteral("Can not creat Bookmark class."), QStringLiteral("FAVLIST.DLL")},
        {QStringLiteral("Favlist.cIEBookMark"), QStringLiteral("Can not creat Bookmark class."), QStringLiteral("FAVLIST.DLL")},
    };
    return list;
}

QString componentMessage(const Component& c)
{
    // The five lines are joined with CR LF: the component's own first line, the instruction, its
    // file name, then two closing lines.
    return QStringList({c.firstLine, QStringLiteral("Please check if the following file exists in Windows System directory:"), c.fileName,
                       QStringLiteral("Try to Reinstall Zelmarin to solve this problem."), QStringLiteral("Maker Aborts Next.")})
        .join(QStringLiteral("\r\n"));
}

bool CheckComponents(const std::function<bool(const QString& progId)>& create)
{
    const auto createOne = [&create](const QString& progId) {
        // A caller-supplied function replaces the registry entirely, so a caller can decide which
        // classes fail without creating any object.
        if (create) return create(progId);
        ComPtr<IUnknown> instance;
        // A class counts as present only when the call succeeds and also yields a non-null
        // instance.
        const bool ok = succeeded(ClassRegistry::createObject(progId, IUnknown::iid, instance.put())) && instance;
        // Clears whatever error info the attempt left, so no error from this probe stays pending
        // after it.
        clearErrorInfo();
        return ok;  // the instance is released here, before the next class
    };
    for (const Component& c : requiredComponents()) {
        if (!createOne(c.progId)) {
            msgBox(componentMessage(c), vbCritical | vbOKOnly, kAppTitle);
            return false;
        }
    }
    return true;
}

}  // namespace zm::maker
