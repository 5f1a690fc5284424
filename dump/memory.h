// The writers' memory, none of which can throw: growing arrays and texts on
// malloc and realloc. A growth that fails leaves the container as it was
// and raises the flag that dumpRanOutOfMemory reads, so that a writer goes on
// to the end of its document and daxo-dump then says "out of memory" and
// ends with status 2 instead of passing the document off as whole. Internal
// to dump/.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <utility>

// Whether memory ran out in a writer since the last clearDumpOutOfMemory.
bool dumpRanOutOfMemory();
void clearDumpOutOfMemory();
// Raises the flag: for memory the writers take other than through the containers.
void noteDumpOutOfMemory();

// Makes room for `need` items of `size` bytes at *items (room of them now),
// growing by half again; false, with the flag raised, when memory ran out.
bool growItems(void** items, std::size_t* room, std::size_t need, std::size_t size);

// A growing array of plain records.
template <typename T>
struct Array {
    static_assert(std::is_trivially_copyable_v<T>, "moved with realloc");
    T* items = nullptr;
    std::size_t count = 0;
    std::size_t room = 0;

    Array() = default;
    Array(Array&& other) noexcept : items(other.items), count(other.count), room(other.room) {
        other.items = nullptr;
        other.count = 0;
        other.room = 0;
    }
    Array& operator=(Array&& other) noexcept {
        std::swap(items, other.items);
        std::swap(count, other.count);
        std::swap(room, other.room);
        return *this;
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { std::free(items); }

    // Room for n items in all; false when memory ran out.
    bool reserve(std::size_t n) {
        void* p = items;
        bool ok = growItems(&p, &room, n, sizeof(T));
        items = static_cast<T*>(p);
        return ok;
    }
    // false, and the array unchanged, when memory ran out.
    bool push(const T& item) {
        if (count == room && !reserve(count + 1)) return false;
        items[count++] = item;
        return true;
    }
    void pop() { --count; }
    std::size_t size() const { return count; }
    T& operator[](std::size_t i) { return items[i]; }
    const T& operator[](std::size_t i) const { return items[i]; }
    T& back() { return items[count - 1]; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
};

// A growing text, kept followed by a zero byte (which it may also hold).
struct Text {
    Array<char> chars;

    Text() = default;
    explicit Text(std::string_view s) { *this += s; }
    Text& operator=(std::string_view s) {
        clear();
        *this += s;
        return *this;
    }

    // What was appended, as a C string ("" when nothing was).
    const char* data() const { return chars.items != nullptr ? chars.items : ""; }
    const char* c_str() const { return data(); }
    std::size_t size() const { return chars.count; }
    bool empty() const { return chars.count == 0; }
    void clear();
    // Each false, and the text unchanged, when memory ran out.
    bool append(const char* s, std::size_t n);
    bool append(const char* s);
    bool append(char c);
    bool append(std::size_t n, char c);
    Text& operator+=(const char* s) {
        append(s);
        return *this;
    }
    Text& operator+=(char c) {
        append(c);
        return *this;
    }
    Text& operator+=(const Text& t) {
        append(t.data(), t.size());
        return *this;
    }
    Text& operator+=(std::string_view t) {
        append(t.data(), t.size());
        return *this;
    }
    void assign(const char* s) {
        clear();
        append(s);
    }
    operator std::string_view() const { return {data(), size()}; }
};

// Joined texts, as std::string's operator+ joins them.
Text operator+(const Text& a, std::string_view b);
Text operator+(std::string_view a, const Text& b);
Text operator+(const Text& a, const Text& b);
