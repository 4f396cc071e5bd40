/*
 * Scans an HTML page once, byte by byte, for EMBED start tags and collects their attributes. A
 * single Scanner walks the page: run finds each "<" and skips comments, tagName reads the name,
 * attributes reads name/value pairs up to ">", and value handles quoted and bare forms and decodes
 * references. Every named tag is read the same way, so the text inside another tag's attribute is
 * never taken for markup. Only tags closed by ">" whose name matches embed in any case are kept.
 */
#include "tools/zmnphost/EmbedParser.h"

#include "platform/system/CharacterReferences.h"

#include <cctype>
#include <utility>

namespace zm::nphost {

namespace {

// The five HTML whitespace characters; vertical tab is not among them.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Passing through unsigned char keeps bytes above 127 from reaching tolower as negative values,
// which the standard leaves undefined.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Reads one page; `at` always moves forward, so every loop ends.
class Scanner {
public:
    explicit Scanner(std::string_view page) : page_(page) {}

    std::vector<EmbedElement> run()
    {
        std::vector<EmbedElement> found;
        while (at_ < page_.size()) {
            const std::size_t open = page_.find('<', at_);
            if (open == std::string_view::npos) break;
            at_ = open + 1;
            // In "<!-- a > b -->" the comment does not end at the first ">"; an unclosed comment
            // consumes the rest of the page.
            if (page_.substr(at_, 3) == "!--") {
                const std::size_t end = page_.find("-->", at_ + 3);
                at_ = end == std::string_view::npos ? page_.size() : end + 3;
                continue;
            }
            // Empty unless a letter follows "<", which is what sends text, end tags and
            // declarations to the skip below.
            const std::string name = tagName();
            if (name.empty()) continue;  // "<" as text, "</x>", "<!x>"
            EmbedElement element;
            const bool closed = attributes(element);
            // Attributes are read for every named tag so that at_ ends past this tag's ">" before
            // the next "<" is searched.
            if (closed && equalsIgnoringCase(name, "embed")) found.push_back(std::move(element));
        }
        return found;
    }

private:
    std::string tagName()
    {
        std::string name;
        if (at_ >= page_.size() || !std::isalpha(static_cast<unsigned char>(page_[at_]))) return name;
        while (at_ < page_.size() && !isSpace(page_[at_]) && page_[at_] != '>' && page_[at_] != '/') name += page_[at_++];
        return name;
    }

    void skipSpaceAndSlashes()
    {
        while (at_ < page_.size() && (isSpace(page_[at_]) || page_[at_] == '/')) ++at_;
    }

    // Reads attributes up to the tag's ">"; false when the page ends first.
    bool attributes(EmbedElement& element)
    {
        for (;;) {
            // Slashes are skipped like blanks, so "<embed src=a />" closes normally and "/" never
            // starts a name.
            skipSpaceAndSlashes();
            if (at_ >= page_.size()) return false;
            if (page_[at_] == '>') {
                ++at_;
                return true;
            }
            EmbedAttribute attribute;
            // A name runs to a blank, "=", ">" or "/"; a stray "=" or quote starts one as a browser does.
            do {
                // The do-while takes at least one byte, so a leading "=" or quote becomes part of
                // the name and at_ always advances.
                attribute.name += page_[at_++];
            } while (at_ < page_.size() && !isSpace(page_[at_]) && page_[at_] != '=' && page_[at_] != '>' && page_[at_] != '/');
            // Looking ahead past blanks lets "src = a" pair up; without an "=", at_ stays put and
            // the blanks are skipped on the next pass, leaving an empty value.
            std::size_t look = at_;
            while (look < page_.size() && isSpace(page_[look])) ++look;
            if (look < page_.size() && page_[look] == '=') {
                at_ = look + 1;
                while (at_ < page_.size() && isSpace(page_[at_])) ++at_;
                // value fails only when the page ends inside it, so the whole element is dropped.
                if (!value(attribute.value)) return false;
            }
            element.attributes.push_back(std::move(attribute));
        }
    }

    bool value(std::string& out)
    {
        if (at_ >= page_.size()) return false;
        const char quote = page_[at_];
        if (quote == '"' || quote == '\'') {
            const std::size_t end = page_.find(quote, at_ + 1);
            if (end == std::string_view::npos) {
                at_ = page_.size();  // an open quote takes the rest of the page, as in a browser
                return false;
            }
            // The surrounding quotes are excluded and the other quote kind stays, so 'a"b' gives
            // a"b.
            out = decodeReferences(page_.substr(at_ + 1, end - at_ - 1));
            at_ = end + 1;
            return true;
        }
        const std::size_t start = at_;
        while (at_ < page_.size() && !isSpace(page_[at_]) && page_[at_] != '>') ++at_;
        out = decodeReferences(page_.substr(start, at_ - start));
        return true;
    }

    std::string_view page_;
    std::size_t at_ = 0;
};

}  // namespace

// Later repeats win: `last` is overwritten on each case-insensitive match.
const std::string* EmbedElement::find(std::string_view name) const
{
    const std::string* last = nullptr;
    for (const EmbedAttribute& a : attributes)
        if (equalsIgnoringCase(a.name, name)) last = &a.value;
    return last;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::string decodeReferences(std::string_view text)
{
    // Most values hold no reference: they are copied as they are.
    if (text.find('&') == std::string_view::npos) return std::string(text);
    // Only text containing "&" reaches the decoder, which works in the 8-bit code page and returns
    // those bytes.
    return CharacterReferences::decodeInCodePage(QByteArrayView(text.data(), qsizetype(text.size()))).toStdString();
}

std::vector<EmbedElement> parseEmbeds(std::string_view page) { return Scanner(page).run(); }

}  // namespace zm::nphost
