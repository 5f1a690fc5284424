// Token display: the one routine that turns a token into listing text, used by
// the token trace, the parser's error reports and the tree printer's "Op: ".
#include <charconv>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "base/listing.h"
#include "scanner/display.h"
#include "scanner/scanner.h"

// The spellings, typos included, are part of the listing.
constexpr const char* const errorMsg[SCAN_ERROR_COUNT] = {
    "Unkown error",
    "Uncomplete comment,} expected!",
    "Comment error,{ unexpected!",
    "Uncomplete string, ' expected!",
    "String can not contain RETURN",
    "Illegal character",
};
static_assert(std::size(errorMsg) == SCAN_ERROR_COUNT, "one message per scanner error");

namespace {

// How each kind is shown, without the newline that ends every display: a
// fixed text, or a prefix followed by the token's text.
struct TokenDisplay {
    ShortText text;
    bool withText;
};

// A display text as a short text block.
template <std::size_t N>
constexpr TokenDisplay display(const char (&s)[N], bool withText) {
    static_assert(N <= SHORT_TEXT, "a display fits its block");
    TokenDisplay d{};
    for (std::size_t i = 0; i + 1 < N; ++i) d.text.bytes[i] = s[i];
    d.text.length = static_cast<unsigned char>(N - 1);
    d.withText = withText;
    return d;
}

constexpr TokenDisplay RESERVED = display("reserved word: ", true);

constexpr TokenDisplay tokenDisplays[] = {
    display("EOF", false),           // TK_EOF
    display("ERROR ", true),         // TK_ERROR: then the message and " :" before the text (printOddToken)
    RESERVED,                        // TK_IF
    RESERVED,                        // TK_THEN
    RESERVED,                        // TK_ELSE
    RESERVED,                        // TK_END
    RESERVED,                        // TK_REPEAT
    RESERVED,                        // TK_UNTIL
    RESERVED,                        // TK_READ
    RESERVED,                        // TK_WRITE
    display("BOOL, name= ", true),   // TK_TRUE
    display("BOOL, name= ", true),   // TK_FALSE
    RESERVED,                        // TK_OR
    RESERVED,                        // TK_AND
    RESERVED,                        // TK_NOT
    RESERVED,                        // TK_INT
    RESERVED,                        // TK_BOOL
    RESERVED,                        // TK_STRING
    RESERVED,                        // TK_DO
    RESERVED,                        // TK_WHILE
    RESERVED,                        // TK_FLOAT
    RESERVED,                        // TK_DOUBLE
    display("ID, name= ", true),     // TK_ID
    display("INT, val= ", true),     // TK_INTLIT
    display("STR,name= ", true),     // TK_STRLIT: no blank after the comma, as listings have always shown it
    display("FLOAT, name= ", true),  // TK_FLOATLIT
    display(":=", false),            // TK_ASSIGN
    display("=", false),             // TK_EQ
    display("<", false),             // TK_LT
    display(">", false),             // TK_GT
    display("<=", false),            // TK_LE
    display(">=", false),            // TK_GE
    display("+", false),             // TK_PLUS
    display("-", false),             // TK_MINUS
    display("*", false),             // TK_STAR
    display("/", false),             // TK_SLASH
    display("(", false),             // TK_LPAREN
    display(")", false),             // TK_RPAREN
    display(";", false),             // TK_SEMI
    display(",", false),             // TK_COMMA
    display("'", false),             // TK_QUOTE
};
static_assert(std::size(tokenDisplays) == TOKEN_KIND_COUNT, "one display per token kind");

}  // namespace

namespace {

constexpr std::size_t longestErrorMessage() {
    std::size_t most = 0;
    for (const char* m : errorMsg) {
        std::size_t n = std::char_traits<char>::length(m);
        most = n > most ? n : most;
    }
    return most;
}
static_assert(SHORT_TEXT + MAX_TOKEN_TEXT <= TOKEN_DISPLAY_ROOM, "a display and its block fit the room");
static_assert(SHORT_TEXT + longestErrorMessage() + 2 + MAX_TOKEN_TEXT <= TOKEN_DISPLAY_ROOM,
              "an error token's display fits the room");

// Whether the display ends with the token's text.
bool showsText(int token) { return token >= 0 && token < TOKEN_KIND_COUNT && tokenDisplays[token].withText; }

// The displays that are not a fixed text and the token's text: an error
// token, whose message comes before its text, and a kind out of range.
// out has TOKEN_DISPLAY_ROOM bytes, text at most MAX_TOKEN_TEXT.
std::size_t fillOddDisplay(char* out, int token, std::string_view text, int code) {
    char* at = out;
    if (token == TK_ERROR) {
        bool known = code >= 0 && code < SCAN_ERROR_COUNT;
        const ShortText& head = tokenDisplays[TK_ERROR].text;
        std::memcpy(at, head.bytes, head.length);
        at += head.length;
        std::string_view message = errorMsg[known ? code : ERR_UNKNOWN];
        std::memcpy(at, message.data(), message.size());
        at += message.size();
        *at++ = ' ';
        *at++ = ':';
        copyShortBytes(at, text.data(), text.size());  // an empty text may have no bytes at all
        at += text.size();
    } else {
        static constexpr char UNKNOWN[] = "Unknown token: ";
        std::memcpy(at, UNKNOWN, sizeof UNKNOWN - 1);
        at = std::to_chars(at + sizeof UNKNOWN - 1, out + TOKEN_DISPLAY_ROOM, token).ptr;
    }
    return static_cast<std::size_t>(at - out);
}

// A display that may not fit its room: its head made apart, then as much
// of it and of the text as the room takes.
[[gnu::cold]] std::size_t fillDisplayCut(char* out, std::size_t room, int token, std::string_view text, int code) {
    char head[TOKEN_DISPLAY_ROOM];
    std::size_t length = fillTokenDisplay(head, sizeof head, token, {}, code);
    std::memcpy(out, head, length < room ? length : room);
    if (!showsText(token)) return length;
    if (length < room && !text.empty()) {
        std::memcpy(out + length, text.data(), text.size() < room - length ? text.size() : room - length);
    }
    return length + text.size();
}

}  // namespace

std::size_t fillTokenDisplay(char* out, std::size_t room, int token, std::string_view text, int code) {
    if (room < TOKEN_DISPLAY_ROOM || text.size() > static_cast<std::size_t>(MAX_TOKEN_TEXT)) {
        return fillDisplayCut(out, room, token, text, code);
    }
    if (token < 0 || token >= TOKEN_KIND_COUNT || token == TK_ERROR) return fillOddDisplay(out, token, text, code);
    const TokenDisplay& d = tokenDisplays[token];
    // The block is copied whole: the room has its excess.
    std::memcpy(out, d.text.bytes, SHORT_TEXT);
    if (!d.withText) return d.text.length;
    copyShortBytes(out + d.text.length, text.data(), text.size());
    return d.text.length + text.size();
}

void printTokenAfter(const ShortText& prefix, int token, std::string_view text) {
    char* out = listingSpace(SHORT_TEXT + TOKEN_DISPLAY_ROOM + 1);
    std::memcpy(out, prefix.bytes, SHORT_TEXT);
    // The message is the one errorCode holds now, at display time.
    std::size_t length = fillTokenDisplay(out + prefix.length, TOKEN_DISPLAY_ROOM, token, text, errorCode);
    if (length <= TOKEN_DISPLAY_ROOM) {
        out[prefix.length + length] = '\n';
        listingFilled(prefix.length + length + 1);
        return;
    }
    // A text longer than a token's (not the scanner's): the rest of it after the room.
    listingFilled(prefix.length + TOKEN_DISPLAY_ROOM);
    std::size_t rest = length - TOKEN_DISPLAY_ROOM;
    writeBytes(text.data() + text.size() - rest, rest);
    writeChar('\n');
}

void printToken(int token, const char* text) { printTokenAfter(ShortText{}, token, text); }
