/*
 * Wraps one dlopen'd plug-in. open() resolves its four entry points and parses its MIME
 * description, rejecting any library that lacks one of them or names no type; scan() gathers the
 * accepted ones from a folder. start() runs the entry points once and keeps that result, and
 * shutdown() calls NP_Shutdown only after a successful start. The destructor shuts down before it
 * closes the handle.
 */
#include "tools/zmnphost/PluginLibrary.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace zm::nphost {

PluginLibrary::~PluginLibrary()
{
    // NP_Shutdown runs before dlclose, while the library is still open.
    shutdown();
    // Opened with RTLD_NODELETE: the plug-in's code stays mapped after dlclose, because Qt and
    // the class registry may still hold what it made (types, deferred deletions).
    if (handle_) dlclose(handle_);
}

std::unique_ptr<PluginLibrary> PluginLibrary::open(const QString& path, QString* error)
{
    std::unique_ptr<PluginLibrary> library(new PluginLibrary);
    library->path_ = path;
    // RTLD_NOW resolves every symbol at load, so unresolved ones fail here; RTLD_LOCAL keeps one
    // plug-in's symbols from binding another's.
    library->handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library->handle_) {
        if (error) *error = QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    void* h = library->handle_;
    library->getEntryPoints_ = reinterpret_cast<NP_GetEntryPointsFunc>(dlsym(h, "NP_GetEntryPoints"));
    library->initialize_ = reinterpret_cast<NP_InitializeFunc>(dlsym(h, "NP_Initialize"));
    library->shutdown_ = reinterpret_cast<NP_ShutdownFunc>(dlsym(h, "NP_Shutdown"));
    const auto describe = reinterpret_cast<NP_GetMIMEDescriptionFunc>(dlsym(h, "NP_GetMIMEDescription"));
    if (!library->getEntryPoints_ || !library->initialize_ || !library->shutdown_ || !describe) {
        if (error) *error = QStringLiteral("%1 is not a browser plug-in").arg(path);
        // Returning drops `library`, whose destructor closes the handle; started_ is false, so
        // NP_Shutdown is not called.
        return nullptr;
    }
    // A null description parses to no types, so the library is rejected below.
    const char* description = describe();
    library->types_ = parseDescription(description ? QByteArray(description) : QByteArray());
    if (library->types_.empty()) {
        if (error) *error = QStringLiteral("%1 names no MIME type").arg(path);
        return nullptr;
    }
    return library;
}

std::vector<std::unique_ptr<PluginLibrary>> PluginLibrary::scan(const QString& folder, QStringList* problems)
{
    std::vector<std::unique_ptr<PluginLibrary>> found;
    const QDir dir(folder);
    // Libraries are tried in name order, and `found` keeps that order.
    for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name)) {
        QString error;
        if (auto library = open(dir.filePath(name), &error))
            found.push_back(std::move(library));
        else if (problems)
            problems->append(error);
    }
    return found;
}

std::vector<MimeType> PluginLibrary::parseDescription(const QByteArray& description)
{
    std::vector<MimeType> types;
    for (const QByteArray& entry : description.split(';')) {
        // Example: "application/x-a:zma,.ZMB:A: file" gives type application/x-a, extensions zma
        // and zmb, and description "A: file"; mid(2).join keeps colons in the description, and
        // empty entries are skipped.
        const QList<QByteArray> fields = entry.split(':');
        const QByteArray type = fields.value(0).trimmed().toLower();
        if (type.isEmpty()) continue;
        MimeType mime{type, {}, QString::fromLatin1(fields.mid(2).join(':').trimmed())};
        for (const QByteArray& extension : fields.value(1).split(',')) {
            const QString e = QString::fromLatin1(extension.trimmed()).toLower();
            if (!e.isEmpty()) mime.extensions << (e.startsWith(QLatin1Char('.')) ? e.mid(1) : e);
        }
        types.push_back(std::move(mime));
    }
    return types;
}

std::optional<QByteArray> PluginLibrary::typeNamed(const QString& mimeType) const
{
    const QByteArray wanted = mimeType.trimmed().toLower().toLatin1();
    for (const MimeType& t : types_)
        if (!wanted.isEmpty() && t.type == wanted) return t.type;
    return std::nullopt;
}

std::optional<QByteArray> PluginLibrary::typeForExtension(const QString& extension) const
{
    for (const MimeType& t : types_)
        if (!extension.isEmpty() && t.extensions.contains(extension.toLower())) return t.type;
    return std::nullopt;
}

NPError PluginLibrary::start(NPNetscapeFuncs* browser)
{
    // Later calls return the first result, even a failure, so a plug-in that failed to start is
    // never retried.
    if (startTried_) return startResult_;
    startTried_ = true;
    functions_ = NPPluginFuncs{};
    functions_.size = sizeof(NPPluginFuncs);
    startResult_ = getEntryPoints_(&functions_);
    // NP_Initialize runs only when NP_GetEntryPoints succeeded.
    if (startResult_ == NPERR_NO_ERROR) startResult_ = initialize_(browser);
    started_ = startResult_ == NPERR_NO_ERROR;
    return startResult_;
}

void PluginLibrary::shutdown()
{
    if (!started_) return;
    // Cleared before the call, so an explicit shutdown followed by the destructor calls
    // NP_Shutdown once.
    started_ = false;
    shutdown_();
}

}  // namespace zm::nphost
