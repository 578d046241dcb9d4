# Behind the end of a main menu's items a new entry may follow, and the start
# of a line input is the start of an entry, not a place inside it.
#   0  begin
#   1  begin menu
#   2  output app.mnu
#   3  mainmenu "File" 1 begin
#   4  menuitem "Open" 1
#   5  end
#   6  (blank)
#   7  linein 2 prompt "Name" 8 20 default "" format "X"
#   8  end menu
#   9  end
--> {"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}}
<-- {"id": 1, "result": "<any>"}
--> {"jsonrpc": "2.0", "method": "textDocument/didOpen", "params": {"textDocument": {"uri": "file:///w/app.rc", "languageId": "velkrc", "version": 1, "text": "begin\nbegin menu\noutput app.mnu\nmainmenu \"File\" 1 begin\nmenuitem \"Open\" 1\nend \n\nlinein 2 prompt \"Name\" 8 20 default \"\" format \"X\"\nend menu\nend\n"}}}
<-- {"method": "textDocument/publishDiagnostics", "params": {"diagnostics": []}}
# On the blank line behind the main menu, and behind its end on the same line.
--> {"jsonrpc": "2.0", "id": 2, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 6, "character": 0}}}
<-- {"id": 2, "result": {"items": [{"label": "mainmenu"}, {"label": "linein"}, {"label": "end"}]}}
--> {"jsonrpc": "2.0", "id": 3, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 5, "character": 4}}}
<-- {"id": 3, "result": {"items": [{"label": "mainmenu"}, {"label": "linein"}, {"label": "end"}]}}
# Before the linein keyword.
--> {"jsonrpc": "2.0", "id": 4, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 7, "character": 0}}}
<-- {"id": 4, "result": {"items": [{"label": "mainmenu"}, {"label": "linein"}, {"label": "end"}]}}
# Behind the line input's number, the one keyword that may stand there;
# behind the section's own end, its kind.
--> {"jsonrpc": "2.0", "id": 5, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 7, "character": 9}}}
<-- {"id": 5, "result": {"items": [{"label": "prompt"}]}}
--> {"jsonrpc": "2.0", "id": 6, "method": "textDocument/completion", "params": {"textDocument": {"uri": "file:///w/app.rc"}, "position": {"line": 8, "character": 4}}}
<-- {"id": 6, "result": {"items": [{"label": "menu"}]}}
--> {"jsonrpc": "2.0", "id": 9, "method": "shutdown"}
<-- {"id": 9, "result": null}
--> {"jsonrpc": "2.0", "method": "exit"}
