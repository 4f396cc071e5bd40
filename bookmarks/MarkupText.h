#pragma once
// The few pieces of HTML the bookmark files are made of: the rules that cut fields out of a
// line (by the first quotes, the second ">" and the next "<") and the escaping the writer applies;
// the readers decode character references with CharacterReferences.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zm::favlist {

class MarkupText {
public:
    // The file's text: the 8-bit code page, or UTF-8 when a META line declares it (current
    // browsers write their exports so).
    static QString decodeFile(const QByteArray& bytes);
    // Lines ended by CR LF, LF or CR.
    static QStringList lines(const QString& text);

    // The first `length` characters of the line without surrounding white space.
    static QString head(const QString& line, int length);
    // The text between the first and the second double quote.
    static std::optional<QString> firstQuoted(const QString& line);
    // The text after the second ">" up to the next "<".
    static std::optional<QString> elementText(const QString& line);
    // The value of the first ` name="...` outside quoted text, up to the next double quote.
    static std::optional<QString> attribute(const QString& line, const QString& name);
    // Whether the line holds a link: `A HREF="`, exact and with case.
    static bool hasLink(const QString& line);

    // Escapes & < > " and line breaks, so a field can neither end its attribute or element nor
    // break its line.
    static QString escape(const QString& text);
    // The text in the code page, with characters it cannot hold as numeric references.
    static QByteArray encodeLine(const QString& text);
};

}  // namespace zm::favlist
