/*
 * Checks rules that must hold for arbitrary bytes read as EMBED attributes and as link text. The
 * bytes are split into "name=value" lines for the attribute reader. The video source it keeps is
 * resolved against a web page and a file page, and the whole bytes are parsed as open-link text
 * for both page kinds. Each check returns a message for the first rule broken, or an empty string.
 * checkEmbedAttributes returns the first message found.
 */
#include "tests/plugin/browser/fuzz/AttributeHarness.h"

#include "plugin/browser/EmbedAttributes.h"
#include "plugin/browser/PageRules.h"

#include <QList>

#include <string>
#include <vector>

namespace zmtest {

using namespace zm::npplugin;

namespace {

QString checkVideoSource(const std::string& page, const std::string& source)
{
    const auto resolved = resolveVideoSource(page, source);
    // No result means the source is not sent, which passes.
    if (!resolved) return {};
    // A result longer than kMaxValueLength is allowed only when it is the source unchanged, never
    // when a join made it.
    if (resolved->size() > kMaxValueLength && *resolved != source) return QStringLiteral("a join beyond the limit");
    if (!isFilePage(page) && !resolved->empty()) {
        const bool web = resolved->rfind(page.substr(0, page.find_last_of('/') + 1), 0) == 0
            || equalsNoCase(resolved->substr(0, 7).c_str(), "http://")
            || equalsNoCase(resolved->substr(0, 8).c_str(), "https://");
        if (!web) return QStringLiteral("a web page reached a local name: ") + QString::fromLatin1(resolved->c_str());
    }
    return {};
}

QString checkLink(const std::string& text, bool filePage)
{
    const auto link = openLinkFrom(text.c_str(), filePage);
    if (!link) return {};
    if (link->url.empty()) return QStringLiteral("an empty link was opened");
    // An opened link must be non-empty, must be a substring of the text, must not use a refused
    // scheme, and from a web page must not be a file: link.
    if (text.find(link->url) == std::string::npos) return QStringLiteral("a link that is not part of the text");
    for (const char* refused : {"javascript:", "data:", "vbscript:"})
        if (equalsNoCase(link->url.substr(0, std::string(refused).size()).c_str(), refused))
            return QStringLiteral("a refused scheme was opened");
    if (!filePage && equalsNoCase(link->url.substr(0, 5).c_str(), "file:"))
        return QStringLiteral("a file link from a web page was opened");
    return {};
}

}  // namespace

QString checkEmbedAttributes(const QByteArray& bytes)
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::vector<bool> hasValue;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // A line without '=' keeps the whole line as its name and gets a null value, as a browser
        // may pass.
        names.push_back((eq < 0 ? line : line.left(eq)).toStdString());
        values.push_back(eq < 0 ? std::string() : line.mid(eq + 1).toStdString());
        hasValue.push_back(eq >= 0);
    }
    // Names and values as a browser hands them: zero-terminated, possibly null.
    std::vector<const char*> n;
    std::vector<const char*> v;
    for (std::size_t i = 0; i < names.size(); ++i) {
        n.push_back(names[i].c_str());
        v.push_back(hasValue[i] ? values[i].c_str() : nullptr);
    }
    const EmbedAttributes a = EmbedAttributes::read(int(n.size()), n.data(), v.data());
    if (a.videosource.size() > kMaxValueLength) return QStringLiteral("a value beyond the limit was kept");
    // The kept video source must appear verbatim in the input, so the reader never builds a value
    // out of pieces of several values.
    if (!a.videosource.empty() && std::string(bytes.constData(), std::size_t(bytes.size())).find(a.videosource) == std::string::npos)
        return QStringLiteral("a video source that is not a whole value of the page");

    for (const char* page : {"http://127.0.0.1/dir/a.zmf", "file:///home/u/a.zmf"}) {
        const QString problem = checkVideoSource(page, a.videosource);
        if (!problem.isEmpty()) return problem;
    }
    const std::string text = bytes.toStdString();
    for (const bool filePage : {false, true}) {
        const QString problem = checkLink(text.c_str(), filePage);
        if (!problem.isEmpty()) return problem;
    }
    return {};
}

}  // namespace zmtest
