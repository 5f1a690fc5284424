// The records of a run, in arrays that grow by doubling. Memory for them is
// taken with realloc, whose failure only drops records (and says so in
// `complete`): recording must never change the listing.
#include "driver/record.h"

#include <cstdlib>
#include <cstring>

bool recordingOn = false;

namespace {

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

// The text as displayed: up to its first zero byte, at most MAX_TOKEN_TEXT characters.
void copyText(char (&to)[MAX_TOKEN_TEXT + 1], const char* from) {
    std::size_t n = 0;
    while (n < MAX_TOKEN_TEXT && from[n] != '\0') ++n;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

void startRecording(bool on) {
    stopRecording();
    recordingOn = on;
}

void stopRecording() {
    release(tokens);
    release(nodes);
    release(errors);
    complete = true;
    latest = TokenRecord{};
    recordingOn = false;
}

const Recording& recording() {
    view = {tokens.items, tokens.count, nodes.items, nodes.count, errors.items, errors.count, complete};
    return view;
}

void recordToken(TokenType kind, const char* text, SourcePosition start, SourcePosition end) {
    latest.kind = kind;
    latest.start = start;
    latest.end = end;
    copyText(latest.text, text);
    append(tokens, latest);
}

void recordNode(const SyntaxNode* node) { append(nodes, NodeRecord{node, latest.start}); }

void recordError(ErrorKind kind, const char* message, TokenSet expected) {
    ErrorRecord e{};
    e.kind = kind;
    e.message = message;
    e.at = latest.start;
    e.found = latest.kind;
    std::memcpy(e.foundText, latest.text, sizeof e.foundText);
    e.expected = expected;
    append(errors, e);
}
