" Tells a velkrc resource script from the other *.rc files (Windows resource
" scripts, shell start-up files) by its content: with comments removed, its
" first word is begin, and a begin followed by message, menu or color stands
" among its first 20 lines that are not blank.

function! s:IsVelkrcScript() abort
  let text = ''
  let lines = 0
  let in_comment = 0
  let lnum = 1
  let last = min([line('$'), 1000])
  while lnum <= last && lines < 20
    " Comments vanish without a trace and may span lines.
    let line = getline(lnum)
    let kept = ''
    while line !=# ''
      if in_comment
        let close = stridx(line, '*/')
        let line = close < 0 ? '' : line[close + 2 :]
        let in_comment = close < 0
      else
        let open = stridx(line, '/*')
        let kept .= open < 0 ? line : strpart(line, 0, open)
        let line = open < 0 ? '' : line[open + 2 :]
        let in_comment = open >= 0
      endif
    endwhile
    " A line feed inside a comment vanishes with it.
    let text .= kept . (in_comment ? '' : "\n")
    let lines += kept =~# '\S'
    let lnum += 1
  endwhile
  let words = split(tolower(text), '[ \t\r\n]\+')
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
