#pragma once
// Tokens of an image-map text: words (A-Z, a-z), numbers (decimal digits), strings (between two
// double quotes on one line) and the punctuation , / : < = >. White space separates tokens.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace zm::imagemap {

// Blank, tab, newline, carriage return, vertical tab, form feed: what separates tokens.
bool isWhiteSpace(int c);

enum class TokenKind { None, Word, Number, String, Punctuation };

struct Token {
    TokenKind kind = TokenKind::None;
    std::string text;

    bool isWord(std::string_view keyword) const;  // letter case ignored
    bool isPunctuation(char c) const;
};

class MapTokenizer {
public:
    // The token buffer holds 399 characters and a terminator; a longer token is refused.
    static constexpr std::size_t kMaxTokenLength = 399;

    // Reads `file` (not owned); messages go to `messages`.
    MapTokenizer(std::FILE* file, std::FILE* messages);

    // The next token. Kind None at the end of the file, for a string cut by a line end, and for a
    // character no token starts with or a token longer than the buffer (these two print the
    // reader's message).
    Token next();

private:
    int get();
    void unget(int c);
    Token run(int first, TokenKind kind, bool (*continues)(int));
    Token quoted();
    Token refuse();

    std::FILE* m_file;
    std::FILE* m_messages;
};

}  // namespace zm::imagemap
