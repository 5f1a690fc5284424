// The stack that the parser's recursion needs. The parser recurses once per
// nesting level (a parenthesised factor, an if, repeat or do statement), up
// to its nesting limit; this makes sure the main thread can grow that far.
#pragma once

// Raises the soft stack limit to what the deepest nesting needs when it is
// lower. Returns false, with a message on standard error, when the hard
// limit does not allow that much.
bool ensureNestingStack();
