#pragma once
// What a page may ask of the plug-in: the video source it names, joined to the page's stream
// URL, and the links the viewing control reports, before either reaches the converter or the
// browser. Pure functions over 8-bit text.

#include <optional>
#include <string>

namespace zm::npplugin {

// A stream URL with the file: scheme: the page is a local file.
bool isFilePage(const std::string& streamUrl);

// The video source as the converter gets it, or nothing when the page may not name it.
// Absolute names (http... and file... URLs, "\\" shares, "X:\" drive paths and, on this
// platform, POSIX paths) stay as they are; any other name is joined to the stream URL's folder. A page
// that is not a local file may name only relative, http: or https: sources. Empty stays empty.
std::optional<std::string> resolveVideoSource(const std::string& streamUrl, const std::string& videosource);

struct OpenLink {
    std::string url;
    std::optional<std::string> target;  // none: the browser replaces the instance's stream

    bool operator==(const OpenLink&) const = default;
};

// The text of an open-link notification, "url;frame", split at the last ";" (a URL may hold
// ";"). Nothing for an empty link, a text with control characters, or a link the browser may
// not open: only http, https and ftp links, names without a scheme (the browser resolves them
// against the page) and, for a page that is a local file, file links and local paths.
std::optional<OpenLink> openLinkFrom(const char* text, bool filePage);

}  // namespace zm::npplugin
