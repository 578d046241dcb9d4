" :make with the velkc compiler plugin, in a fresh temporary folder, on two
" scripts that fail: the quickfix list holds each diagnostic, in order, with its
" file, line, column and type, and nothing else (the source and caret lines
" that velkc prints under each report are no entries of their own). Run by
" run_vim.sh with VELKC set to the built program.

let $PATH = fnamemodify($VELKC, ':p:h') . ':' . $PATH
" The compiler's output goes to the error file alone, not to the screen.
let &shellpipe = '>%s 2>&1'
let s:dir = tempname()
call mkdir(s:dir, 'p')
execute 'cd ' . fnameescape(s:dir)
let s:failures = []

" Runs :make on SCRIPT (written from LINES) and compares the quickfix list
" with WANT, a list of [file, line, column, type].
function! s:Check(script, lines, want) abort
  call writefile(a:lines, a:script)
  execute 'edit ' . fnameescape(a:script)
  compiler velkc
  silent make!
  let got = map(getqflist(), {_, e -> [e.bufnr ? bufname(e.bufnr) : '', e.lnum, e.col, e.type, e.valid, e.text]})
  if len(got) != len(a:want)
    call add(s:failures, printf('%s: %d entries, not %d: %s', a:script, len(got), len(a:want), string(got)))
    return
  endif
  for i in range(len(got))
    let [file, lnum, col, type, valid, text] = got[i]
    if [file, lnum, col, type] != a:want[i] || !valid || text ==# ''
      call add(s:failures, printf('%s: entry %d is %s, not %s', a:script, i + 1, string(got[i]), string(a:want[i])))
    endif
  endfor
endfunction

" The frame reports a misspelled section head where the word begins, the
" character that cannot begin a symbol (a warning: it counts no error), and
" the word that names no section where it begins, not on the next line.
call s:Check('frame.rc', [
      \ 'begin',
      \ 'bgin message',
      \ 'output app.msg',
      \ '1 "one"',
      \ 'end message',
      \ '; begin palett',
      \ 'end'], [
      \ ['frame.rc', 2, 1, 'e'],
      \ ['frame.rc', 6, 1, 'w'],
      \ ['frame.rc', 6, 9, 'e']])

" An output that cannot be written (it leads to a full device) gives a report
" with no place: an entry without a file.
call system('ln -s /dev/full full.msg')
call s:Check('full.rc', [
      \ 'begin',
      \ 'begin message',
      \ 'output full.msg',
      \ '1 "one"',
      \ 'end message',
      \ 'end'], [
      \ ['', 0, 0, 'e']])

" A script in another folder than Vim's: its errors point into it, and a
" clean script's outputs land beside it, not in Vim's working folder.
call mkdir('sub', 'p')
call s:Check('sub/bad.rc', [
      \ 'begin',
      \ 'begin palett',
      \ 'end'], [
      \ ['sub/bad.rc', 2, 7, 'e']])
call s:Check('sub/good.rc', [
      \ 'begin',
      \ 'begin message',
      \ 'output good.msg',
      \ '1 "one"',
      \ 'end message',
      \ 'end'], [])
if !filereadable('sub/good.msg') || filereadable('good.msg')
  call add(s:failures, 'sub/good.rc: good.msg was not written beside the script')
endif

call writefile(s:failures + [printf('%d failures', len(s:failures))], '/dev/stdout', 'a')
call delete(s:dir, 'rf')
if !empty(s:failures)
  cquit
endif
qall!
