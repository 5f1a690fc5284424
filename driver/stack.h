// The stack that the parser's recursion needs. The parser recurses once per
// nesting level (a parenthesised factor, an if, repeat or do statement), up
// to its nesting limit.
#pragma once

// Runs fn(arg) where the stack can hold the deepest nesting: on this thread,
// its soft stack limit raised when lower, or, where the hard limit does not
// allow that, on a thread of its own with a stack of that size. Returns
// false, with a message on standard error, when neither can be had.
bool runWithNestingStack(void (*fn)(void*), void* arg);
