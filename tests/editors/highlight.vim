" Checks the Vim syntax file against highlight.txt: at every byte that a row
" names, the highlight group must lead to the group that the row's kind
" stands for. Run by run_vim.sh, which sets $EDITORS_DIR and $FIXTURE_DIR.

let s:groups = {'keyword': 'Keyword', 'number': 'Number', 'string': 'String',
      \ 'escape': 'SpecialChar', 'bareword': 'String', 'output': 'Identifier',
      \ 'comment': 'Comment', 'ignored': 'Comment', 'unknown': 'Error',
      \ 'lost': 'Error'}
let s:standard = ['Keyword', 'Number', 'String', 'SpecialChar', 'Identifier',
      \ 'Comment', 'Error', 'Todo']

" Follows the links from a syntax group to the first standard group.
function! s:Standard(name) abort
  let name = a:name
  let seen = 0
  while name !=# '' && index(s:standard, name) < 0 && seen < 10
    let name = matchstr(execute('highlight ' . name), 'links to \zs\w\+')
    let seen += 1
  endwhile
  return name
endfunction

let s:failures = []
let s:rows = 0
let s:buffers = {}
for s:line in readfile($FIXTURE_DIR . '/highlight.txt')
  let s:fields = split(s:line)
  if empty(s:fields) || s:fields[0] =~# '^#'
    continue
  endif
  let [s:file, s:lnum, s:col, s:len, s:kind] = s:fields[0:4]
  if len(s:fields) > 5 && s:fields[5] !=# 'vim'
    continue
  endif
  if !has_key(s:buffers, s:file)
    execute 'edit ' . fnameescape($FIXTURE_DIR . '/' . s:file)
    if &filetype !=# 'velkrc'
      call add(s:failures, s:file . ': filetype is "' . &filetype . '", not velkrc')
    endif
    let s:buffers[s:file] = bufnr('%')
  endif
  execute 'buffer ' . s:buffers[s:file]
  let s:rows += 1
  let s:want = s:groups[s:kind]
  for s:c in range(str2nr(s:col), str2nr(s:col) + str2nr(s:len) - 1)
    let s:name = synIDattr(synID(str2nr(s:lnum), s:c, 1), 'name')
    let s:got = s:Standard(s:name)
    if s:got !=# s:want
      call add(s:failures, printf('%s:%d:%d: %s wants %s, got %s (%s)',
            \ s:file, s:lnum, s:c, s:kind, s:want, s:got, s:name))
    endif
  endfor
endfor

call writefile(s:failures + [printf('%d rows, %d failures', s:rows, len(s:failures))],
      \ '/dev/stdout', 'a')
if !empty(s:failures) || s:rows == 0
  cquit
endif
qall!
