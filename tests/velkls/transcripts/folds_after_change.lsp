# The folds are kept from one change to the next and made again by each
# change; the outline asked for between them still holds every entry, the
# messages too, which folding leaves out. Lines (0-based) of version 1:
#   0  begin
#   1  begin menu
#   2  output a.mnu
#   3  mainmenu "File" 1 begin
#   4  menuitem "Open" 1
#   5  end
#   6  end menu
#   7  begin message
#   8  output a.msg
#   9  1 "Hi"
#  10  end message
#  11  end
--> {"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{"general":{"positionEncodings":["utf-8"]}}}}
--> {"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///f.rc","languageId":"velkrc","version":1,"text":"begin\nbegin menu\noutput a.mnu\nmainmenu \"File\" 1 begin\nmenuitem \"Open\" 1\nend\nend menu\nbegin message\noutput a.msg\n1 \"Hi\"\nend message\nend\n"}}}
--> {"jsonrpc":"2.0","id":2,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///f.rc"}}}
# Version 2: a second main menu of three lines before line 6, which moves the
# menu section's end to line 9 and the message section to lines 10 to 13.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///f.rc","version":2},"contentChanges":[{"range":{"start":{"line":6,"character":0},"end":{"line":6,"character":0}},"text":"mainmenu \"Edit\" 2 begin\nmenuitem \"Cut\" 1\nend\n"}]}}
--> {"jsonrpc":"2.0","id":3,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///f.rc"}}}
--> {"jsonrpc":"2.0","id":4,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///f.rc"}}}
# Version 3: the three lines taken out again, and the folds asked for twice.
--> {"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///f.rc","version":3},"contentChanges":[{"range":{"start":{"line":6,"character":0},"end":{"line":9,"character":0}},"text":""}]}}
--> {"jsonrpc":"2.0","id":5,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///f.rc"}}}
--> {"jsonrpc":"2.0","id":6,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///f.rc"}}}
<-- {"id":1,"result":"<any>"}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///f.rc","version":1,"diagnostics":[]}}
<-- {"id":2,"result":[{"startLine":1,"endLine":6},{"startLine":3,"endLine":5},{"startLine":7,"endLine":10}]}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///f.rc","version":2,"diagnostics":[]}}
<-- {"id":3,"result":[{"startLine":1,"endLine":9},{"startLine":3,"endLine":5},{"startLine":6,"endLine":8},{"startLine":10,"endLine":13}]}
<-- {"id":4,"result":[{"name":"a.mnu","children":[{"name":"1","children":[{"name":"\"Open\""}]},{"name":"2","children":[{"name":"\"Cut\""}]}]},{"name":"a.msg","children":[{"name":"1","detail":"\"Hi\""}]}]}
<-- {"method":"textDocument/publishDiagnostics","params":{"uri":"file:///f.rc","version":3,"diagnostics":[]}}
<-- {"id":5,"result":[{"startLine":1,"endLine":6},{"startLine":3,"endLine":5},{"startLine":7,"endLine":10}]}
<-- {"id":6,"result":[{"startLine":1,"endLine":6},{"startLine":3,"endLine":5},{"startLine":7,"endLine":10}]}
--> {"jsonrpc":"2.0","id":9,"method":"shutdown"}
<-- {"id":9,"result":null}
--> {"jsonrpc":"2.0","method":"exit"}
