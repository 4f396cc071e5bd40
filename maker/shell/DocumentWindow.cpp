/*
 * Helpers shared by editing windows. One makes an empty content document through the registry; the
 * other reads a path into one and reports either kind of failure itself.
 */
#include "maker/shell/DocumentWindow.h"

#include "maker/shell/MakerTexts.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"

namespace zm::maker {

ComPtr<zmdata::_cZmFile> DocumentWindow::newContentDocument()
{
    return ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
}

bool DocumentWindow::readContentFile(zmdata::_cZmFile& file, const QString& path)
{
    file.SetFileName(path);
    bool ok = false;
    // A failed call shows the error's description under its source. A call that succeeds but
    // leaves ok false gets its own message.
    if (const HRESULT r = file.Read(&ok); failed(r)) {
        const ErrorInfo info = takeErrorInfo(r);
        msgBox(info.description, vbCritical, info.source);
        return false;
    }
    if (!ok) {
        msgBox(QLatin1Char('"') + path + QStringLiteral("\" is not a valid Zelmarin File."), vbExclamation, kAppTitle);
        return false;
    }
    return true;
}

}  // namespace zm::maker
