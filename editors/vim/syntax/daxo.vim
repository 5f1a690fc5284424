" Vim syntax file
" Language:   DAXO
" Filenames:  *.dxo
"
" Reserved words are lower case only and an identifier is letters and digits,
" so keyword matching is case-sensitive and words are made of [A-Za-z0-9].
" (A reserved word written straight after a number, as in "3end", is not
" highlighted, although daxo reads it as a number and then the word.)

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

syn case match
syn iskeyword 48-57,65-90,97-122

" Reserved words.
syn keyword daxoConditional if then else end
syn keyword daxoRepeat      repeat until do while
syn keyword daxoStatement   read write
syn keyword daxoBoolean     true false
syn keyword daxoOperatorWord not and or
syn keyword daxoType        int string bool float double

" Anything that starts no token: a ":" without "=", a "}" outside a comment,
" ".", "!", '"', "_", control and non-ASCII characters. Defined first so that
" every later item wins where both match.
syn match daxoError "[^A-Za-z0-9 \t\r<>=,;'{}()+\-*/:]"
syn match daxoError ":"
syn match daxoError "}"

" Operators and punctuation.
syn match daxoOperator  ":="
syn match daxoOperator  "[<>]=\="
syn match daxoOperator  "[=+\-*/]"
syn match daxoDelimiter "[();,]"

" Numbers: an integer is digits; digits, "." and optional digits are a float
" ("3." is a float). A digit right after a letter belongs to an identifier.
syn match daxoInteger "\%([A-Za-z0-9]\)\@1<!\d\+"
syn match daxoFloat   "\%([A-Za-z0-9]\)\@1<!\d\+\.\d*"

" Strings: single quotes, no escapes, never across a line end. An unclosed
" literal is an error up to the end of its line.
syn match daxoStringError "'[^']*$"
syn match daxoString      "'[^']*'"

" Comments: braces, across lines, not nested. A "{" inside a comment is an
" error and ends the comment.
syn match daxoTodo "\<\%(TODO\|FIXME\|XXX\)\>" contained
syn region daxoComment matchgroup=daxoComment start="{" end="}" matchgroup=daxoError end="{" contains=daxoTodo,@Spell

" Comments may span many lines; DAXO files are small, so scan from the top.
syn sync fromstart

hi def link daxoConditional  Conditional
hi def link daxoRepeat       Repeat
hi def link daxoStatement    Statement
hi def link daxoBoolean      Boolean
hi def link daxoOperatorWord Keyword
hi def link daxoType         Type
hi def link daxoOperator     Operator
hi def link daxoDelimiter    Delimiter
hi def link daxoInteger      Number
hi def link daxoFloat        Float
hi def link daxoString       String
hi def link daxoStringError  Error
hi def link daxoComment      Comment
hi def link daxoTodo         Todo
hi def link daxoError        Error

let b:current_syntax = "daxo"

let &cpo = s:cpo_save
unlet s:cpo_save
