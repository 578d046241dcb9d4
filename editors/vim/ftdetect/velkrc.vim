" Tells a velkrc resource script from the other *.rc files (Windows resource
" scripts, shell start-up files) by its content: with comments removed, its
" first word is begin, and a begin followed by message, menu or color stands
" among its first 20 lines that are not blank.

function! s:IsVelkrcScript() abort
  let text = ''
  let lines = 0
  let lnum = 1
  let last = min([line('$'), 1000])
  " Comments vanish without a trace, also across lines, so strip them from
  " the text read so far before counting the lines that are left.
  while lnum <= last && lines < 20
    let text .= getline(lnum) . "\n"
    let lnum += 1
    let stripped = substitute(text, '/\*\_.\{-}\*/', '', 'g')
    let stripped = substitute(stripped, '/\*\_.*', '', '')
    let lines = len(filter(split(stripped, "\n"), 'v:val =~ "\\S"'))
  endwhile
  let words = split(tolower(stripped), '[ \t\r\n]\+')
  if empty(words) || words[0] !=# 'begin'
    return 0
  endif
  for i in range(len(words) - 1)
    if words[i] ==# 'begin' && index(['message', 'menu', 'color'], words[i + 1]) >= 0
      return 1
    endif
  endfor
  return 0
endfunction

" filetype.vim has already called *.rc a Windows resource script; overrule it.
autocmd BufNewFile,BufRead *.rc if s:IsVelkrcScript() | set filetype=velkrc | endif
