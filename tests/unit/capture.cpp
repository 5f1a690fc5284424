/*
 * Swaps the global `source` and `listing` streams for a temporary file and a memory buffer, so a
 * test can run the front end on strings; captureListing and takeListing work as a pair through the
 * shared buffer.
 */
#include "capture.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>

#include "base/listing.h"
#include "driver/globals.h"
#include "scanner/scanner.h"
#include "tree/tree.h"

namespace {
char* captured = nullptr;
std::size_t capturedSize = 0;

struct ThreadCall {
    void (*fn)(void*);
    void* arg;
};

void* threadMain(void* p) {
    auto* call = static_cast<ThreadCall*>(p);
    call->fn(call->arg);
    return nullptr;
}
}  // namespace

void useSource(const std::string& text) {
    if (source != nullptr) std::fclose(source);
    source = std::tmpfile();
    ASSERT_NE(source, nullptr);
    if (!text.empty()) {
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), source), text.size());
    }
    // Writing left the position at the end of the file; without this the first read would find no
    // input.
    std::rewind(source);
    EchoSource = TraceScan = TraceParse = 1;
    resetScanner();
    resetTree();
}

void captureListing() {
    resetListing();
    listing = open_memstream(&captured, &capturedSize);
    ASSERT_NE(listing, nullptr);
}

std::string takeListing() {
    flushListing();
    // Closing brings the buffer and its size up to date, so it must come before the copy.
    std::fclose(listing);
    listing = nullptr;
    std::string text(captured, capturedSize);
    std::free(captured);
    captured = nullptr;
    return text;
}

void runWithStack(std::size_t stackBytes, void (*fn)(void*), void* arg) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, stackBytes), 0);
    // Lives on this stack frame, which the join below keeps in place until the thread ends.
    ThreadCall call{fn, arg};
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, threadMain, &call), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
}
