#include "bookmarks/BookmarkFileReader.h"

#include "bookmarks/MarkupText.h"
#include "platform/automation/Variant.h"
#include "platform/system/CharacterReferences.h"

namespace zm::favlist {
namespace {

struct Heads {
    int length;
    QLatin1String openList;
    QLatin1String entry;
    QLatin1String closeList;
};

Heads headsOf(BookmarkFileReader::Dialect dialect)
{
    if (dialect == BookmarkFileReader::Dialect::Player)
        return {4, QLatin1String("<DL>"), QLatin1String("<DT>"), QLatin1String("</DL")};
    return {5, QLatin1String("<DL><"), QLatin1String("<DT><"), QLatin1String("</DL>")};
}

// A bookmark line; nothing when a field it needs is cut short or its position is no number.
std::optional<BookmarkEntry> readEntry(const QString& line, BookmarkFileReader::Dialect dialect)
{
    const auto link = MarkupText::firstQuoted(line);
    const auto description = MarkupText::elementText(line);
    if (!link || !description) return std::nullopt;
    BookmarkEntry e;
    e.link = CharacterReferences::decode(*link);
    e.description = CharacterReferences::decode(*description);
    if (dialect == BookmarkFileReader::Dialect::Player) {
        if (const auto v = MarkupText::attribute(line, QStringLiteral("ZMF_NAME"))) e.zmfName = CharacterReferences::decode(*v);
        if (const auto v = MarkupText::attribute(line, QStringLiteral("ZMF_POSITION"))) {
            if (failed(Variant(CharacterReferences::decode(*v)).toLong(e.zmfPosition))) return std::nullopt;
        }
        if (const auto v = MarkupText::attribute(line, QStringLiteral("ZMF_OBJNAME"))) e.zmfObjName = CharacterReferences::decode(*v);
    }
    return e;
}

// The open folders while the lines are read. Lists nested deeper than kMaxFolderDepth are
// counted, not built, so their bookmarks land in the deepest folder kept.
class OpenFolders {
public:
    explicit OpenFolders(QString rootName) : rootName_(std::move(rootName)) {}

    void openList()
    {
        if (path_.empty()) {
            result_ = BookmarkNode{rootName_, {}, {}};
            path_.push_back(&*result_);
        } else if (static_cast<int>(path_.size()) > kMaxFolderDepth) {
            ++unbuilt_;
        } else {
            // The pending name stays: a second list without a heading repeats it.
            path_.push_back(&path_.back()->folders.emplace_back(BookmarkNode{pendingName_, {}, {}}));
        }
    }
    void closeList()
    {
        if (unbuilt_ > 0) --unbuilt_;
        else if (!path_.empty()) path_.pop_back();
    }
    void add(BookmarkEntry entry)
    {
        if (!path_.empty()) path_.back()->items.push_back(std::move(entry));
    }
    void setPendingName(QString name) { pendingName_ = std::move(name); }
    std::optional<BookmarkNode> take() { return std::move(result_); }

private:
    QString rootName_;
    std::optional<BookmarkNode> result_;
    // Only the last folder is ever added to, so the pointers to its ancestors stay valid.
    std::vector<BookmarkNode*> path_;
    int unbuilt_ = 0;
    QString pendingName_;
};

}  // namespace

std::optional<BookmarkNode> BookmarkFileReader::parse(const QString& text, Dialect dialect, const QString& rootName)
{
    const Heads heads = headsOf(dialect);
    OpenFolders folders(rootName);
    for (const QString& line : MarkupText::lines(text)) {
        const QString head = MarkupText::head(line, heads.length);
        if (head == heads.openList) {
            folders.openList();
        } else if (head == heads.closeList) {
            folders.closeList();
        } else if (head == heads.entry) {
            if (MarkupText::hasLink(line)) {
                if (auto entry = readEntry(line, dialect)) folders.add(std::move(*entry));
            } else if (const auto name = MarkupText::elementText(line)) {
                folders.setPendingName(CharacterReferences::decode(*name));
            }
        }
    }
    return folders.take();
}

QStringList BookmarkFileReader::links(const QString& text)
{
    QStringList result;
    for (const QString& line : MarkupText::lines(text)) {
        if (!MarkupText::hasLink(line)) continue;
        if (const auto link = MarkupText::firstQuoted(line)) result << CharacterReferences::decode(*link);
    }
    return result;
}

}  // namespace zm::favlist
