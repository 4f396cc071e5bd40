/*
 * Decides what a page may hand on. A video source either stays as an absolute name or is joined to
 * the folder of the page's stream URL. An open-link text is split into URL and frame and accepted
 * by its kind and scheme. Both rules turn on whether the stream URL is a file: URL: such pages may
 * use local paths and file links, while pages from elsewhere are held to relative names and web
 * addresses. PathModel classifies the 8-bit text read as Latin-1, one character per byte.
 */
#include "plugin/browser/PageRules.h"

#include "plugin/browser/EmbedAttributes.h"
#include "platform/system/PathModel.h"

#include <cstring>

namespace zm::npplugin {

namespace {

bool startsNoCase(const std::string& text, const char* prefix)
{
    const std::size_t n = std::strlen(prefix);
    // Compares only the first n characters, ignoring case. A text shorter than the prefix never
    // matches, so "fil" is no file page.
    return text.size() >= n && equalsNoCase(text.substr(0, n).c_str(), prefix);
}

QString latin(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool hasControlCharacter(const std::string& text)
{
    // Any byte below 0x20 or equal to 0x7F counts; bytes from 0x80 up pass.
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::string trimBlanks(const std::string& text)
{
    // Only spaces are trimmed, not tabs: "  a b " becomes "a b", and an all-space text becomes
    // empty.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool isFilePage(const std::string& streamUrl)
{
    return startsNoCase(streamUrl, "file:");
}

std::optional<std::string> resolveVideoSource(const std::string& streamUrl, const std::string& videosource)
{
    // An empty source comes back as an empty value, not as nothing.
    if (videosource.empty()) return videosource;
    const PathModel::Kind kind = PathModel::classify(latin(videosource));
    bool absolute = false;
    if (isFilePage(streamUrl)) {
        // "http..." and "file..." are addresses only with a scheme: "file1.mpg" is a name in the page's folder.
        absolute = (kind == PathModel::Kind::Url && (startsNoCase(videosource, "http") || startsNoCase(videosource, "file")))
            || videosource.rfind("\\\\", 0) == 0 || videosource.compare(1, 2, ":\\") == 0
            || kind == PathModel::Kind::Local || kind == PathModel::Kind::Share;
    } else {
        // A page from elsewhere must not reach into this machine's files: only a real http(s)
        // URL stays as it is (a relative "file..." name would pass for a file URL later).
        // "http:" without "//" names no server: it is no web address either.
        absolute = kind == PathModel::Kind::Url
            && (startsNoCase(videosource, "http://") || startsNoCase(videosource, "https://"));
        // On such a page a Relative name goes on to be joined. A drive path, local path, share or
        // any other URL gives nothing.
        if (!absolute && kind != PathModel::Kind::Relative) return std::nullopt;
    }
    if (absolute) return videosource;
    const std::size_t cut = streamUrl.find_last_of("/\\");
    std::string joined = (cut == std::string::npos ? std::string() : streamUrl.substr(0, cut + 1)) + videosource;
    // An over-long result is refused outright, never shortened.
    if (joined.size() > kMaxValueLength) return std::nullopt;
    return joined;
}

std::optional<OpenLink> openLinkFrom(const char* text, bool filePage)
{
    // The length scan stops at kMaxValueLength + 1, which is enough to reject a text one byte too
    // long.
    if (!text || strnlen(text, kMaxValueLength + 1) > kMaxValueLength) return std::nullopt;
    const std::string whole(text);
    // The split is at the last ";": "a;b;_top" gives URL "a;b" and frame "_top". With no ";" the
    // whole text is the URL.
    const std::size_t split = whole.rfind(';');
    OpenLink link;
    link.url = trimBlanks(whole.substr(0, split));
    if (split != std::string::npos) {
        std::string target = trimBlanks(whole.substr(split + 1));
        // An empty or all-space frame leaves target unset.
        if (!target.empty()) link.target = std::move(target);
    }
    // The control-character check covers the whole text, frame included.
    if (link.url.empty() || hasControlCharacter(whole)) return std::nullopt;

    const QString url = latin(link.url);
    switch (PathModel::classify(url)) {
    case PathModel::Kind::Relative: return link;
    case PathModel::Kind::Url: {
        const QString scheme = PathModel::scheme(url);
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")) return link;
        if (scheme == QLatin1String("file") && filePage) return link;
        return std::nullopt;
    }
    case PathModel::Kind::Local:
    case PathModel::Kind::Drive:
    case PathModel::Kind::Share:
        if (filePage) return link;
        return std::nullopt;
    case PathModel::Kind::Empty: return std::nullopt;
    }
    // Reached only for a kind the switch does not list.
    return std::nullopt;
}

}  // namespace zm::npplugin
