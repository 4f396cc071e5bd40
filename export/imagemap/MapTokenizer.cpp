/*
 * Reads tokens one character at a time with getc and pushes back the single character that ends a
 * word or number run, so each next() starts exactly where the previous token stopped. next skips
 * white space and picks the token kind from the first character, handing runs to run and strings
 * to quoted. An over-long token or a character no token starts with goes through refuse, which
 * prints the reader's message and yields a None token. Token's comparisons let keywords match in
 * any letter case.
 */
#include "export/imagemap/MapTokenizer.h"

#include "export/imagemap/MapMessages.h"

namespace zm::imagemap {

namespace {

bool isLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isPunctuation(int c) { return c == ',' || c == '/' || c == ':' || c == '<' || c == '=' || c == '>'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

bool isWhiteSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool Token::isWord(std::string_view keyword) const
{
    // The length check comes first so the loop compares matching positions; "map" matches "MAP"
    // because both sides are upper-cased.
    if (kind != TokenKind::Word || text.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != upper(keyword[i])) return false;
    return true;
}

bool Token::isPunctuation(char c) const
{
    return kind == TokenKind::Punctuation && text.size() == 1 && text[0] == c;
}

MapTokenizer::MapTokenizer(std::FILE* file, std::FILE* messages) : m_file(file), m_messages(messages) {}

int MapTokenizer::get() { return std::getc(m_file); }

void MapTokenizer::unget(int c)
{
    // EOF is never pushed back; the next get simply reads end of file again.
    if (c != EOF) std::ungetc(c, m_file);
}

Token MapTokenizer::next()
{
    int c = get();
    while (isWhiteSpace(c)) c = get();
    if (c == EOF) return {};
    if (isLetter(c)) return run(c, TokenKind::Word, isLetter);
    if (isDigit(c)) return run(c, TokenKind::Number, isDigit);
    if (c == '"') return quoted();
    // Each punctuation character is a token of its own, so "=>" gives two tokens.
    if (isPunctuation(c)) return {TokenKind::Punctuation, std::string(1, char(c))};
    return refuse();
}

Token MapTokenizer::run(int first, TokenKind kind, bool (*continues)(int))
{
    Token token{kind, std::string(1, char(first))};
    int c = get();
    while (continues(c)) {
        // Checked before each push: a 399-digit number is kept, while a 400th digit refuses the
        // run.
        if (token.text.size() == kMaxTokenLength) {
            while (continues(c)) c = get();  // the whole run is refused, not split
            // The character after the swallowed run still starts the next token.
            unget(c);
            return refuse();
        }
        token.text.push_back(char(c));
        c = get();
    }
    unget(c);  // the character that ends a run starts the next token
    return token;
}

Token MapTokenizer::quoted()
{
    Token token{TokenKind::String, {}};
    for (int c = get();; c = get()) {
        if (c == '"') return token;
        // A string cut by a line end or end of file yields None without printing a message; the
        // line end is consumed.
        if (c == '\n' || c == '\r' || c == EOF) return {};
        if (token.text.size() == kMaxTokenLength) {
            while (c != '"' && c != '\n' && c != '\r' && c != EOF) c = get();
            return refuse();
        }
        token.text.push_back(char(c));
    }
}

Token MapTokenizer::refuse()
{
    reportMapError(m_messages);
    return {};
}

}  // namespace zm::imagemap
