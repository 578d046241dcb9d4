" Filetype detection: a velkrc script and a Windows resource script, both
" named *.rc, side by side; each gets its own type, its syntax and, for the
" script, the comment settings of the filetype plugin. Run by run_vim.sh.

let s:failures = []

function! s:Expect(what, got, want) abort
  if a:got !=# a:want
    call add(s:failures, printf('%s: %s is "%s", not "%s"', expand('%:t'), a:what, a:got, a:want))
  endif
endfunction

" The script opens with a comment longer than 20 lines, and its keywords
" are in upper and mixed case.
execute 'edit ' . fnameescape($FIXTURE_DIR . '/detect/app.rc')
call s:Expect('filetype', &filetype, 'velkrc')
call s:Expect('syntax', get(b:, 'current_syntax', ''), 'velkrc')
call s:Expect('commentstring', &l:commentstring, '/* %s */')

execute 'edit ' . fnameescape($FIXTURE_DIR . '/detect/win.rc')
call s:Expect('filetype', &filetype, 'rc')
call s:Expect('syntax', get(b:, 'current_syntax', ''), 'rc')

call writefile(s:failures + [printf('%d failures', len(s:failures))], '/dev/stdout', 'a')
if !empty(s:failures)
  cquit
endif
qall!
