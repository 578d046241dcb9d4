" Vim syntax file
" Language:	velkrc resource script
" Maintainer:	the velkrc project
"
" The compiler reads a script as DOS text: comments vanish without a trace,
" also inside words, numbers and strings (be/**/gin is the keyword begin), a
" Ctrl-Z ends the input, and nothing after the final end is read. The
" patterns below follow those rules; the text the compiler never reads is
" shown as a comment.

if exists('b:current_syntax')
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

" A comment or the final end changes the meaning of everything after it, so
" always parse from the top (it takes a second or two to reach the end of a
" script of 1.5 MB).
syn sync fromstart
syn case match

" One complete comment, possibly spanning lines; a Ctrl-Z inside one ends
" the input, so such a comment is left to the comment region below.
let s:comment = '/\*\_[^*\x1a]*\*\+\%(\_[^*/\x1a]\_[^*\x1a]*\*\+\)*/'
let s:comments = '\%(' . s:comment . '\)*'
" Where a word ends: a blank, a tab, the end of the line (a carriage return
" before the line feed is dropped) or a Ctrl-Z.
let s:word_end = '\%(\%([ \t\x1a]\|\r\=$\)\@=\)'
" Any character of a word after its first letter, comments included.
let s:word_char = '\%([^ \t/\r\x1a]\|\r\n\@!\|/\*\@!\|' . s:comment . '\)'
" Separators and comments between two symbols.
let s:gap = '\%(\_[ \t]\|\r\n\@=\|' . s:comment . '\)\+'

" A keyword as a pattern that lets a comment stand between any two of its
" letters and behind it; patterns built from it start with \c, as keywords
" work in any letter case.
function! s:Bare(word) abort
  return join(split(a:word, '\zs'), s:comments) . s:comments . s:word_end
endfunction

function! s:Keyword(word) abort
  return '\c' . s:Bare(a:word)
endfunction

let s:section = '\%(' . s:Bare('message') . '\|' . s:Bare('menu') . '\|'
      \ . s:Bare('color') . '\)'

" Comments, and the Ctrl-Z that ends the input wherever it stands.
syn region velkComment start=+/\*+ end=+\*/+ contains=velkCtrlZ,velkTodo
syn keyword velkTodo contained TODO FIXME XXX
" Its end never matches: the region runs to the end of the file.
syn region velkCtrlZ start=/\%x1a/ end=/x\@!x/

" Any word that is not a keyword is a bare word, a text in its own right.
exe 'syn match velkBareWord #[A-Za-z]' . s:word_char . '*# contains=velkComment'

" Keywords; output also marks the file name that follows it.
for s:word in ['begin', 'end', 'message', 'menu', 'mainmenu', 'menuitem',
      \ 'linein', 'prompt', 'default', 'format', 'palettergb', 'rgb', 'color',
      \ 'wincol', 'velkcol']
  exe 'syn match velkKeyword #' . s:Keyword(s:word) . '# contains=velkComment'
endfor
exe 'syn match velkKeyword #' . s:Keyword('output') . '# contains=velkComment'
      \ . ' nextgroup=velkOutputName,velkOutputComment skipwhite skipnl skipempty'
exe 'syn match velkOutputName contained #[A-Za-z]' . s:word_char . '*#'
      \ . ' contains=velkComment'
syn region velkOutputComment contained start=+/\*+ end=+\*/+ contains=velkCtrlZ
      \ nextgroup=velkOutputName,velkOutputComment skipwhite skipnl skipempty

" Numbers: a sign alone is the number 0, comments may split the digits, and
" the character that ends the digits is lost unless it is a separator.
exe 'syn match velkNumber #[-+]\%(' . s:comments . '\d\)*\|\d\%(' . s:comments
      \ . '\d\)*# contains=velkComment nextgroup=velkLost,velkNumberComment'
syn region velkNumberComment contained start=+/\*+ end=+\*/+ contains=velkCtrlZ
      \ nextgroup=velkLost,velkNumberComment
syn match velkLost contained +[^ \t/\r\x1a]\|\r\n\@!\|/\*\@!+

" Strings end at their quote or at the end of the line (with a warning).
syn region velkString start=/"/ end=/"\|\r\=$/
      \ contains=velkEscape,velkJoin,velkDropped,velkComment,velkCtrlZ
" \x before a character that is no hex digit swallows that character, even a
" quote or a line feed.
syn match velkEscape contained /\\\%(["'\\abfnrtv]\|x\x\{1,2}\|x\_[^0-9A-Fa-f\x1a]\|[0-7]\{1,3}\)/
syn match velkJoin contained /\\\r\=\n/
" A backslash before any other character throws away the rest of its line.
syn match velkDropped contained /\\\%([^"'\\abfnrtvx0-7\r\x1a]\|\r\n\@!\)[^\x1a]*\%(\n\|\%$\)/

" Any other character where a symbol should start is reported and skipped.
syn match velkUnknown #[^ \t"+\-0-9A-Za-z/\r\x1a]\|\r\n\@!\|/\*\@!#

syn cluster velkTokens contains=velkComment,velkCtrlZ,velkBareWord,velkKeyword,
      \velkNumber,velkString,velkUnknown

" The frame: sections hide the inner end of a main menu, so the first end at
" frame level that does not close a section is the final one. The regions
" start their body at the start of their first keyword (rs=s) and end just
" before the closing end (me=s-1), so that their keywords and comments are
" highlighted like any other.
exe 'syn region velkSection contained contains=@velkTokens'
      \ . ' start=#\c' . s:Bare('begin') . s:gap . s:section . '#rs=s'
      \ . ' end=#\c' . s:Bare('end') . s:gap . s:section . '#me=s-1,re=s-1'
exe 'syn region velkFrame contains=velkSection,@velkTokens'
      \ . ' nextgroup=velkFinalEnd skipwhite skipnl skipempty'
      \ . ' start=#\c' . s:Bare('begin') . '#rs=s'
      \ . ' end=#\c' . s:Bare('end') . '\%(' . s:gap . s:section . '\)\@!#me=s-1,re=s-1'
exe 'syn match velkFinalEnd contained #' . s:Keyword('end') . '#'
      \ . ' contains=velkComment nextgroup=velkTrailer skipwhite skipnl skipempty'
syn region velkTrailer contained start=/\S/ end=/x\@!x/

hi def link velkComment       Comment
hi def link velkOutputComment Comment
hi def link velkNumberComment Comment
hi def link velkTodo          Todo
hi def link velkCtrlZ         Comment
hi def link velkTrailer       Comment
hi def link velkDropped       Comment
hi def link velkKeyword       Keyword
hi def link velkFinalEnd      Keyword
hi def link velkNumber        Number
hi def link velkString        String
hi def link velkBareWord      String
hi def link velkOutputName    Identifier
hi def link velkEscape        SpecialChar
hi def link velkJoin          SpecialChar
hi def link velkUnknown       Error
hi def link velkLost          Error

delfunction s:Keyword
delfunction s:Bare
unlet s:comment s:comments s:word_end s:word_char s:gap s:section s:word

let b:current_syntax = 'velkrc'

let &cpo = s:cpo_save
unlet s:cpo_save
