// The stack that the parser's recursion needs. The parser recurses once per
// nesting level (a parenthesised factor, an if, repeat or do statement), up
// to its nesting limit.
#pragma once

enum StackOutcome : int {
    STACK_RAN = 0,            // fn ran
    STACK_OUT_OF_MEMORY = 1,  // no memory for a stack of its own
    STACK_LIMIT_TOO_LOW = 2,  // no thread to be had, and the hard limit too low for this one
};

// Runs fn(arg) where the stack can hold the deepest nesting: on this thread
// when its soft limit already allows that, otherwise on a thread of its own
// whose stack is mapped whole before it starts (so the growth of the stack
// cannot fail halfway); only when no thread can be had is the soft limit
// raised instead, up to the hard limit. Writes nothing.
StackOutcome runWithNestingStack(void (*fn)(void*), void* arg);

// Writes lead, then "N KiB, the hard limit is M KiB" and a newline, to
// standard error in one write: the message for STACK_LIMIT_TOO_LOW.
void reportStackLimit(const char* lead);
