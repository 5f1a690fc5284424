// The records of a run, in arrays that grow by doubling. Memory for them is
// taken with realloc, whose failure only drops records (and says so in
// `complete`): recording must never change the listing.
#include "base/record.h"

#include <cstdlib>
#include <cstring>

#include "driver/globals.h"

bool recordingOn = false;

namespace {

RecordSet kept = RECORD_NONE;  // what this run keeps; written by startRecording and stopRecording

// One growing array of records of type T.
template <typename T>
struct Records {
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;
};

Records<TokenRecord> tokens;
Records<NodeRecord> nodes;
Records<ErrorRecord> errors;
bool complete = true;
TokenRecord latest{};  // the latest token, also when its record was dropped
char latestText[MAX_TOKEN_TEXT + 1];

// The tokens' texts, one after another in blocks that are never moved, so
// that a record points at its text; a text takes its length and a terminator
// rather than a buffer of the longest.
constexpr std::size_t TEXT_BLOCK_SIZE = 1 << 16;
struct TextBlock {
    TextBlock* next;
    std::size_t used;
    char bytes[TEXT_BLOCK_SIZE];
};
TextBlock* texts = nullptr;  // the newest block first

// A lasting copy of text, n characters; "" when memory ran out.
const char* keepText(const char* text, std::size_t n) {
    if (texts == nullptr || TEXT_BLOCK_SIZE - texts->used < n + 1) {
        auto* b = static_cast<TextBlock*>(std::malloc(sizeof(TextBlock)));
        if (b == nullptr) {
            complete = false;
            return "";
        }
        b->next = texts;
        b->used = 0;
        texts = b;
    }
    char* kept = texts->bytes + texts->used;
    std::memcpy(kept, text, n);
    kept[n] = '\0';
    texts->used += n + 1;
    return kept;
}

void releaseTexts() {
    while (texts != nullptr) {
        TextBlock* next = texts->next;
        std::free(texts);
        texts = next;
    }
}
Recording view{};

template <typename T>
void append(Records<T>& r, const T& item) {
    if (r.count == r.room) {
        std::size_t room = r.room == 0 ? 256 : 2 * r.room;
        void* p = std::realloc(r.items, room * sizeof(T));
        if (p == nullptr) {
            complete = false;
            return;
        }
        r.items = static_cast<T*>(p);
        r.room = room;
    }
    r.items[r.count++] = item;
}

template <typename T>
void release(Records<T>& r) {
    std::free(r.items);
    r = Records<T>{};
}

// The length of the text as displayed: up to its first zero byte, at most MAX_TOKEN_TEXT characters.
std::size_t shownLength(const char* text) {
    std::size_t n = 0;
    while (n < MAX_TOKEN_TEXT && text[n] != '\0') ++n;
    return n;
}

}  // namespace

void startRecording(RecordSet what) {
    stopRecording();
    kept = what;
    recordingOn = what != RECORD_NONE;
}

void stopRecording() {
    release(tokens);
    release(nodes);
    release(errors);
    releaseTexts();
    complete = true;
    latest = TokenRecord{};
    latestText[0] = '\0';
    latest.text = latestText;
    kept = RECORD_NONE;
    recordingOn = false;
}

const Recording& recording() {
    view = {tokens.items, tokens.count, nodes.items, nodes.count, errors.items, errors.count, complete};
    return view;
}

void recordToken(TokenType kind, const char* text, SourcePosition start, SourcePosition end) {
    std::size_t n = shownLength(text);
    // The latest token's text is kept apart too, for the errors found at it.
    std::memcpy(latestText, text, n);
    latestText[n] = '\0';
    latest.kind = kind;
    latest.start = start;
    latest.end = end;
    latest.text = latestText;
    latest.listingLine = lineno;  // the token is traced with it
    if ((kept & RECORD_TOKENS) == 0) return;
    TokenRecord t = latest;
    t.text = keepText(text, n);
    append(tokens, t);
}

void recordNode(const SyntaxNode* node) {
    if ((kept & RECORD_NODES) != 0) append(nodes, NodeRecord{node, latest.start});
}

void recordError(ErrorKind kind, int code, const char* message, TokenSet expected) {
    if ((kept & RECORD_ERRORS) == 0) return;
    ErrorRecord e{};
    e.kind = kind;
    e.code = code;
    e.message = message;
    e.at = latest.start;
    e.found = latest.kind;
    std::memcpy(e.foundText, latestText, sizeof e.foundText);
    e.expected = expected;
    e.listingLine = lineno;  // reports name the line counter at the moment they are written
    append(errors, e);
}
