" Vim filetype plugin for velkrc resource scripts: the language has block
" comments /* */ only, which do not nest; two slashes are no comment.

if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1

setlocal comments=s1:/*,mb:*,ex:*/
setlocal commentstring=/*\ %s\ */
" Continue a comment on the next line, but never wrap a line of text: a line
" feed inside a string ends it.
setlocal formatoptions-=t formatoptions+=croql

let b:undo_ftplugin = 'setlocal comments< commentstring< formatoptions<'
