# Outline, folding, hover and completion on a script with all three sections.
# Every place below is counted by hand on the script's lines (0-based):
#   0  begin
#   1  begin message
#   2  output app.msg
#   3  1 "Hello\n"
#   4  7 "Goodbye"
#   5  end message
#   6  begin menu
#   7  output app.mnu
#   8  mainmenu "File" 1 begin
#   9    menuitem "Open" 1
#  10    menuitem "Quit" 2
#  11  end
#  12  linein 2 prompt "Name" 8 20 default "" format "X"
#  13  end menu
#  14  begin color
#  15  output app.col
#  16  color 1 rgb 200 100 50
#  17  velkcol 7 1
#  18  end color
#  19  end
--> {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {"general": {"positionEncodings": ["utf-8"]}}}}
<-- {"id": 1, "result": "<any>"}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///w/app.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin message\noutput app.msg\n1 \"Hello\\n\"\n7 \"Goodbye\"\nend message\nbegin menu\noutput app.mnu\nmainmenu \"File\" 1 begin\n  menuitem \"Open\" 1\n  menuitem \"Quit\" 2\nend\nlinein 2 prompt \"Name\" 8 20 default \"\" format \"X\"\nend menu\nbegin color\noutput app.col\ncolor 1 rgb 200 100 50\nvelkcol 7 1\nend color\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": []}}
--> {"jsonrpc": "2.0", "id": 2, "method": "textDocument/documentSymbol", "params": {"textDocument": {"uri": "file:///w/app.rc"}}}
<-- {"id": 2, "result": [{"name": "app.msg", "detail": "message section", "kind": 3, "range": {"start": {"line": 1, "character": 0}, "end": {"line": 5, "character": 11}}, "selectionRange": {"start": {"line": 2, "character": 7}, "end": {"line": 2, "character": 14}}, "children": [{"name": "1", "detail": "\"Hello\\n\"", "kind": 15, "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 11}}, "selectionRange": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 1}}, "children": "<absent>"}, {"name": "7", "detail": "\"Goodbye\"", "kind": 15, "range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 11}}, "selectionRange": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 1}}}]}, {"name": "app.mnu", "detail": "menu section", "kind": 3, "range": {"start": {"line": 6, "character": 0}, "end": {"line": 13, "character": 8}}, "selectionRange": {"start": {"line": 7, "character": 7}, "end": {"line": 7, "character": 14}}, "children": [{"name": "1", "detail": "\"File\", 2 items", "kind": 10, "range": {"start": {"line": 8, "character": 0}, "end": {"line": 11, "character": 3}}, "selectionRange": {"start": {"line": 8, "character": 16}, "end": {"line": 8, "character": 17}}, "children": [{"name": "\"Open\"", "detail": "value 1", "kind": 22, "range": {"start": {"line": 9, "character": 2}, "end": {"line": 9, "character": 19}}, "selectionRange": {"start": {"line": 9, "character": 11}, "end": {"line": 9, "character": 17}}}, {"name": "\"Quit\"", "detail": "value 2", "kind": 22, "range": {"start": {"line": 10, "character": 2}, "end": {"line": 10, "character": 19}}, "selectionRange": {"start": {"line": 10, "character": 11}, "end": {"line": 10, "character": 17}}}]}, {"name": "2", "detail": "\"Name\"", "kind": 8, "range": {"start": {"line": 12, "character": 0}, "end": {"line": 12, "character": 49}}, "selectionRange": {"start": {"line": 12, "character": 7}, "end": {"line": 12, "character": 8}}}]}, {"name": "app.col", "detail": "color section", "kind": 3, "range": {"start": {"line": 14, "character": 0}, "end": {"line": 18, "character": 9}}, "selectionRange": {"start": {"line": 15, "character": 7}, "end": {"line": 15, "character": 14}}, "children": [{"name": "color 1", "detail": "rgb 200 100 50", "kind": 14, "range": {"start": {"line": 16, "character": 0}, "end": {"line": 16, "character": 22}}, "selectionRange": {"start": {"line": 16, "character": 6}, "end": {"line": 16, "character": 7}}}, {"name": "velkcol 7 1", "kind": 14, "range": {"start": {"line": 17, "character": 0}, "end": {"line": 17, "character": 11}}, "selectionRange": {"start": {"line": 17, "character": 8}, "end": {"line": 17, "character": 9}}}]}]}
# Sections and the main menu fold, from their first to their last line.
--> {"jsonrpc": "2.0", "id": 3, "method": "textDocument/foldingRange", "params": {"textDocument": {"uri": "file:///w/app.rc"}}}
<-- {"id": 3, "result": [{"startLine": 1, "endLine": 5}, {"startLine": 6, "endLine": 13}, {"startLine": 8, "endLine": 11}, {"startLine": 14, "endLine": 18}]}
# A message number: the text as stored, shown escaped; 7 bytes of text and
# its zero byte; the record adds its 2-byte length.
--> {"jsonrpc": "2.0", "id": 11, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 3, "character": 0}}}
<-- {"id": 11, "result": {"contents": {"value": "message 1: \"Hello\\n\"\nthe text stores 7 bytes (its closing zero byte included); the record takes 9 bytes"}, "range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 1}}}}
--> {"jsonrpc": "2.0", "id": 12, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 4, "character": 0}}}
<-- {"id": 12, "result": {"contents": {"value": "message 7: \"Goodbye\"\nthe text stores 8 bytes (its closing zero byte included); the record takes 10 bytes"}, "range": {"start": {"line": 4, "character": 0}, "end": {"line": 4, "character": 1}}}}
# A main menu: title (1 + 4 + 1), item count (1), two items of (1 + 4 + 1) + 1.
--> {"jsonrpc": "2.0", "id": 13, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 8, "character": 16}}}
<-- {"id": 13, "result": {"contents": {"value": "main menu 1: \"File\", 2 items\nthe title stores 5 bytes (its closing zero byte included); the record takes 21 bytes"}, "range": {"start": {"line": 8, "character": 16}, "end": {"line": 8, "character": 17}}}}
# A line input: prompt (6), two numbers (2), default (2), format (3).
--> {"jsonrpc": "2.0", "id": 14, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 12, "character": 7}}}
<-- {"id": 14, "result": {"contents": {"value": "line input 2: prompt \"Name\", numbers 8 and 20, default \"\", format \"X\"\nthe prompt stores 5 bytes (its closing zero byte included); the record takes 13 bytes"}, "range": {"start": {"line": 12, "character": 7}, "end": {"line": 12, "character": 8}}}}
# An output name: its --stats line; the two records take 9 + 10 bytes.
--> {"jsonrpc": "2.0", "id": 15, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 2, "character": 9}}}
<-- {"id": 15, "result": {"contents": {"value": "app.msg: message file, 2 entries, highest number 7, data area 19 of 65535 bytes (0.0%)"}, "range": {"start": {"line": 2, "character": 7}, "end": {"line": 2, "character": 14}}}}
# A keyword: its form. Inside a text there is none.
--> {"jsonrpc": "2.0", "id": 16, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 17, "character": 3}}}
<-- {"id": 16, "result": {"contents": {"value": "velkcol N1 N2: a pair of numbers in the velkcol area"}, "range": {"start": {"line": 17, "character": 0}, "end": {"line": 17, "character": 7}}}}
--> {"jsonrpc": "2.0", "id": 17, "method": "textDocument/hover", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 4, "character": 4}}}
<-- {"id": 17, "result": null}
# Completion: at the start of an entry the section's next free number (7 + 1).
--> {"jsonrpc": "2.0", "id": 31, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 5, "character": 0}}}
<-- {"id": 31, "result": {"items": [{"label": "end"}, {"label": "8"}]}}
# Behind linein, the menu section's next free number: 1 and 2 are taken.
--> {"jsonrpc": "2.0", "id": 32, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 12, "character": 7}}}
<-- {"id": 32, "result": {"items": [{"label": "3"}]}}
# Behind a color's number, its three types; inside a main menu, items and end.
--> {"jsonrpc": "2.0", "id": 33, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 16, "character": 8}}}
<-- {"id": 33, "result": {"items": [{"label": "rgb"}, {"label": "palettergb"}, {"label": "wincol"}]}}
--> {"jsonrpc": "2.0", "id": 34, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 10, "character": 0}}}
<-- {"id": 34, "result": {"items": [{"label": "menuitem"}, {"label": "end"}]}}
# Behind a section's begin, the section kinds; behind its end, its own kind.
--> {"jsonrpc": "2.0", "id": 35, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 6, "character": 6}}}
<-- {"id": 35, "result": {"items": [{"label": "message"}, {"label": "menu"}, {"label": "color"}]}}
--> {"jsonrpc": "2.0", "id": 36, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 13, "character": 4}}}
<-- {"id": 36, "result": {"items": [{"label": "menu"}]}}
# Typing a word: the keywords that may stand there, whatever was typed so far.
--> {"jsonrpc": "2.0", "method": "textDocument/didChange", "params": {"textDocument": {"uri": "file:///w/app.rc", "version": 2}, "contentChanges": [{"range": {"start": {"line": 17, "character": 11}, "end": {"line": 17, "character": 11}}, "text": "\nve"}]}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"version": 2, "diagnostics": "<any>"}}
--> {"jsonrpc": "2.0", "id": 37, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 18, "character": 2}}}
<-- {"id": 37, "result": {"items": [{"label": "color"}, {"label": "velkcol"}, {"label": "end"}]}}
--> {"jsonrpc": "2.0", "id": 9, "method": "shutdown"}
<-- {"id": 9, "result": null}
--> {"jsonrpc": "2.0", "method": "exit"}
