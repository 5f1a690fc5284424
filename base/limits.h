// The front end's fixed sizes that more than one module needs, kept below
// every module so that each can include it.
#pragma once

constexpr int MAX_TOKEN_TEXT = 40;                 // characters of a token kept in tokenString
constexpr int LINE_BUFFER_SIZE = 256;              // the reader's line buffer, its terminator included
constexpr int PIECE_LIMIT = LINE_BUFFER_SIZE - 2;  // bytes of a piece, its newline counted: the listing echoes each
constexpr int MAX_NESTING = 1000;  // parenthesised factors plus open if, repeat and do statements the parser takes
