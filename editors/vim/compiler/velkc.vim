" Vim compiler file for velkc, the velkrc compiler for builds and editors.
" :make compiles the current script in the script's own folder, so that its
" outputs land beside it wherever Vim's working folder is (arguments go
" before the script: :make --check writes nothing), and fills the quickfix
" list from velkc's diagnostics, which name the script by its full path:
"   app.rc:12:5: error: TEXT
"   app.rc:14:1: warning: TEXT
" each followed by the source line and a caret line, which are skipped.

if exists('current_compiler')
  finish
endif
let current_compiler = 'velkc'

if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=cd\ %:p:h:S\ &&\ velkc\ $*\ %:p:S
" A report with no place (an output that cannot be written) names the
" program instead of a file; every other line is the source and caret
" lines that follow a report, or a figure that --stats prints.
CompilerSet errorformat=
      \%f:%l:%c:\ %trror:\ %m,
      \%f:%l:%c:\ %tarning:\ %m,
      \velkc:\ %trror:\ %m,
      \velkc:\ %tarning:\ %m,
      \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
